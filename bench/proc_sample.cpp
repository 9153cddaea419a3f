/*
 * Reads a process's counters from /proc and turns two readings into rates. SampleProcess takes CPU
 * time from the stat line, memory from status, and adds up switches and run time over the task
 * directory; Difference then divides the growth of each counter by the time between the samples.
 * The counters only mean something as differences, so take both samples from the same pid, the
 * earlier one first.
 */
#include "proc_sample.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace exam::bench {

namespace {

// utime and stime, fields 14 and 15 of the stat line. The command name in
// parentheses may hold spaces, so counting starts after its closing one.
bool ReadStatTimes(const std::filesystem::path& file, double& seconds) {
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return false;
  // The last closing parenthesis is taken, because the command name may itself contain one.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  long long utime = 0;
  long long stime = 0;
  // After the name come state (field 3) and then fields 4 onwards.
  for (int index = 3; index <= 15 && (fields >> field); ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) stime = std::stoll(field);
  }
  static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  // The kernel counts in clock ticks: with 100 ticks a second, utime 150 and stime 50 give 2.0
  // seconds.
  seconds = static_cast<double>(utime + stime) / ticks;
  return true;
}

// The leading newline ties the match to the start of a line; without it "voluntary_ctxt_switches"
// would also match inside "nonvoluntary_ctxt_switches". A field that is not there counts as 0.
long StatusField(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("\n" + name + ":");
  if (at == std::string::npos) return 0;
  // The 2 skips the newline and the colon: for "VmRSS" the number is read from 7 characters on.
  // stol passes over the blanks before it and stops at the unit.
  return std::stol(text.substr(at + name.size() + 2));
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream out;
  out << in.rdbuf();
  // The added newline lets StatusField find a field on the very first line too.
  return "\n" + out.str();
}

}  // namespace

std::optional<ProcSample> SampleProcess(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::filesystem::path dir = "/proc/" + std::to_string(pid);
  ProcSample sample;
  sample.taken = std::chrono::steady_clock::now();
  if (!ReadStatTimes(dir / "stat", sample.cpuSeconds)) return std::nullopt;
  const std::string status = ReadAll(dir / "status");
  sample.peakResidentKb = StatusField(status, "VmHWM");
  sample.residentKb = StatusField(status, "VmRSS");
  // The process's own status counts the switches of its main thread only.
  std::error_code error;
  // With the error code, a task directory that cannot be opened gives an empty loop instead of an
  // exception, and the sums stay 0.
  for (const auto& task : std::filesystem::directory_iterator(dir / "task", error)) {
    const std::string taskStatus = ReadAll(task.path() / "status");
    sample.voluntarySwitches += StatusField(taskStatus, "voluntary_ctxt_switches");
    sample.involuntarySwitches += StatusField(taskStatus, "nonvoluntary_ctxt_switches");
    std::ifstream schedstat(task.path() / "schedstat");
    long long runNs = 0;
    // The first number in schedstat is the thread's time on a CPU in nanoseconds.
    if (schedstat >> runNs) sample.runSeconds += static_cast<double>(runNs) / 1e9;
  }
  return sample;
}

ProcDelta Difference(const ProcSample& before, const ProcSample& after) {
  ProcDelta delta;
  delta.seconds = std::chrono::duration<double>(after.taken - before.taken).count();
  // Without elapsed time there is no rate, so the shares stay 0 rather than dividing by zero.
  if (delta.seconds <= 0) return delta;
  // A share of one core: 0.5 CPU seconds over 2 seconds give 0.25. Several busy threads can push
  // it above 1.
  delta.cpuShare = (after.cpuSeconds - before.cpuSeconds) / delta.seconds;
  delta.runShare = (after.runSeconds - before.runSeconds) / delta.seconds;
  delta.wakeupsPerSecond =
      static_cast<double>(after.voluntarySwitches - before.voluntarySwitches) / delta.seconds;
  delta.involuntaryPerSecond =
      static_cast<double>(after.involuntarySwitches - before.involuntarySwitches) / delta.seconds;
  return delta;
}

}  // namespace exam::bench
