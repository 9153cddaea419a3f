/*
 * Drives a program in a PtySession and turns what it writes into figures. BytesReceived is the
 * shared measure: the functions note it, let TryWaitFor pump output, then compare the new count
 * with the old. MeasureKey ends with SettleOutput, so one key's late output is counted before the
 * next measurement starts.
 */
#include "probes.h"

namespace exam::bench {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Each round waits up to `quiet` for the byte count to move. A wait that runs out without a change
// means silence and ends the loop; a change starts a fresh wait.
bool SettleOutput(e2e::PtySession& session, Milliseconds quiet, Milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    const std::size_t before = session.BytesReceived();
    const bool wrote = session.TryWaitFor(
        [before](const e2e::PtySession& s) { return s.BytesReceived() != before; }, quiet);
    if (!wrote) return true;
  }
  return false;
}

std::optional<IdleFigures> MeasureIdle(e2e::PtySession& session, Milliseconds window) {
  const std::optional<ProcSample> before = SampleProcess(session.Pid());
  if (!before) return std::nullopt;
  const std::size_t bytesBefore = session.BytesReceived();
  std::size_t seen = bytesBefore;
  // The clock's epoch, so the first output seen lies far more than 10 ms later and opens a burst.
  Clock::time_point lastOutput{};
  long bursts = 0;
  // The condition never holds: it only notes each arrival of output while
  // the session pumps it into the emulator for the whole window.
  session.TryWaitFor(
      [&](const e2e::PtySession& s) {
        if (s.BytesReceived() != seen) {
          const auto now = Clock::now();
          // The gap runs from the previous arrival, not from the burst's start. Arrivals at 100,
          // 105, 112 and 140 ms make two bursts: only the first and the last follow a long enough
          // gap.
          if (now - lastOutput > Milliseconds(10)) ++bursts;
          lastOutput = now;
          seen = s.BytesReceived();
        }
        return false;
      },
      window);
  const std::optional<ProcSample> after = SampleProcess(session.Pid());
  if (!after) return std::nullopt;
  IdleFigures figures;
  figures.proc = Difference(*before, *after);
  if (figures.proc.seconds > 0) {
    figures.bytesPerSecond =
        static_cast<double>(session.BytesReceived() - bytesBefore) / figures.proc.seconds;
    figures.burstsPerSecond = static_cast<double>(bursts) / figures.proc.seconds;
  }
  if (bursts > 0) {
    figures.bytesPerBurst =
        static_cast<double>(session.BytesReceived() - bytesBefore) / static_cast<double>(bursts);
  }
  return figures;
}

KeyFigures MeasureKey(e2e::PtySession& session, const std::string& keyBytes,
                      const e2e::PtySession::Condition& arrived, Milliseconds quiet,
                      Milliseconds timeout) {
  KeyFigures figures;
  // Taken before Send, so that even an immediate answer counts towards the key.
  const std::size_t before = session.BytesReceived();
  const auto sent = Clock::now();
  session.Send(keyBytes);
  figures.arrived = session.TryWaitFor(arrived, timeout);
  // When `arrived` never held, this is roughly the timeout, so check figures.arrived before using
  // it.
  figures.latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  SettleOutput(session, quiet, timeout);
  figures.bytes = session.BytesReceived() - before;
  return figures;
}

}  // namespace exam::bench
