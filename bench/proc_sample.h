// What the kernel counts for a running process, read from /proc: CPU time,
// context switches and memory. Summed over the process's threads.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace exam::bench {

struct ProcSample {
  std::chrono::steady_clock::time_point taken;
  double cpuSeconds = 0;         // utime + stime of /proc/PID/stat, in clock ticks' resolution
  double runSeconds = 0;         // time on a CPU from /proc/PID/task/*/schedstat, in ns resolution
  long voluntarySwitches = 0;    // the process went to sleep: one per wake-up
  long involuntarySwitches = 0;  // the scheduler took the CPU away
  long peakResidentKb = 0;       // VmHWM
  long residentKb = 0;           // VmRSS
};

// Nothing when the process is gone (or was never there).
std::optional<ProcSample> SampleProcess(pid_t pid);

// The change between two samples of the same process over the time between them.
struct ProcDelta {
  double seconds = 0;
  double cpuShare = 0;  // of one core, from utime + stime
  double runShare = 0;  // of one core, from schedstat
  double wakeupsPerSecond = 0;
  double involuntaryPerSecond = 0;
};

ProcDelta Difference(const ProcSample& before, const ProcSample& after);

}  // namespace exam::bench
