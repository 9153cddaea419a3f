// Keeps the benchmark's own threads off the CPUs the measured programs are
// held to: the harness stands for the students' terminals, not for the
// server, and its screen parsing should not take the server's cores.
#pragma once

#include <sched.h>

#include <string>

namespace exam::bench {

class AwayFromCpus {
 public:
  // cpus as taskset takes them ("0,1", "0-3,8"); "" changes nothing. The
  // calling thread, and the threads it starts from now on, run on every
  // other CPU of the machine while this lives.
  explicit AwayFromCpus(const std::string& cpus);
  ~AwayFromCpus();
  AwayFromCpus(const AwayFromCpus&) = delete;
  AwayFromCpus& operator=(const AwayFromCpus&) = delete;

 private:
  cpu_set_t previous_{};
  bool changed_ = false;
};

}  // namespace exam::bench
