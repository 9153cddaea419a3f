// Measurements taken on a program running in a PtySession: its output while
// nothing is pressed, and the time and bytes one key costs.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "proc_sample.h"
#include "pty_session.h"

namespace exam::bench {

using Milliseconds = std::chrono::milliseconds;

// Waits until the program has written nothing for `quiet`, for at most
// `limit`. Returns whether it went quiet.
bool SettleOutput(e2e::PtySession& session, Milliseconds quiet, Milliseconds limit);

// One window of watching without sending anything.
struct IdleFigures {
  ProcDelta proc;
  double bytesPerSecond = 0;
  double burstsPerSecond = 0;  // separate writes reaching the terminal (gaps over 10 ms)
  double bytesPerBurst = 0;    // in the countdown: the bytes of one tick
};

// Watches the program for `window`. Nothing when the process went away.
std::optional<IdleFigures> MeasureIdle(e2e::PtySession& session, Milliseconds window);

// One key: the time from writing it to the terminal until `arrived` holds
// on the screen, and the bytes the program wrote for it until its output
// settled.
struct KeyFigures {
  double latencyMs = 0;
  std::size_t bytes = 0;
  bool arrived = false;
  bool disturbed = false;  // something else (a countdown tick) was drawn meanwhile
};

KeyFigures MeasureKey(e2e::PtySession& session, const std::string& keyBytes,
                      const e2e::PtySession::Condition& arrived, Milliseconds quiet,
                      Milliseconds timeout);

}  // namespace exam::bench
