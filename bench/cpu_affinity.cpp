#include "cpu_affinity.h"

#include <sstream>

namespace exam::bench {

AwayFromCpus::AwayFromCpus(const std::string& cpus) {
  if (cpus.empty() || sched_getaffinity(0, sizeof previous_, &previous_) != 0) return;
  cpu_set_t away = previous_;
  std::stringstream list(cpus);
  std::string item;
  while (std::getline(list, item, ',')) {
    const std::size_t dash = item.find('-');
    try {
      const int first = std::stoi(item.substr(0, dash));
      const int last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
      for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_CLR(cpu, &away);
    } catch (const std::exception&) {
      return;  // not a list this understands: stay where we are
    }
  }
  // On a machine with no other CPU the harness shares them.
  if (CPU_COUNT(&away) == 0) return;
  changed_ = sched_setaffinity(0, sizeof away, &away) == 0;
}

AwayFromCpus::~AwayFromCpus() {
  if (changed_) sched_setaffinity(0, sizeof previous_, &previous_);
}

}  // namespace exam::bench
