#include "app/record_append.h"

#include "app/results_lock_wait.h"
#include "console/text_file.h"

namespace exam {
namespace {

// Thrown by the failure handler AppendResultRecord installs while it writes,
// so that a failing results file comes back here instead of ending the run.
struct RecordNotWritten {};

// Puts the caller's failure handler back however the write ends.
class HandlerRestorer {
 public:
  explicit HandlerRestorer(TextConsole& console)
      : console_(console), previous_(console.GetFailureHandler()) {}
  ~HandlerRestorer() { console_.SetFailureHandler(std::move(previous_)); }
  HandlerRestorer(const HandlerRestorer&) = delete;
  HandlerRestorer& operator=(const HandlerRestorer&) = delete;

 private:
  TextConsole& console_;
  FailureHandler previous_;
};

}  // namespace

RecordState AppendResultRecord(TextConsole& console, std::string_view surname,
                               std::string_view group, int testNumber, float mark,
                               const FileCalls& calls) {
  HandlerRestorer restorer(console);
  console.SetFailureHandler([](TextConsole&) { throw RecordNotWritten{}; });
  ResultsLockWait wait(console);
  try {
    // The lock is held from before the write position is found until the
    // record is on the disk, so records of stations sharing the file never
    // overlap. The record is written in one piece when the file is closed;
    // a failure there cuts the file back to what it was.
    auto file = OpenAppendFile(console, kResultsFile,
                               AppendOptions{.lock = true,
                                             .sync = true,
                                             .waitForLock = [&wait] { return wait.WaitStep(); },
                                             .calls = &calls});
    file->FileWrite(FormatResultRecord(surname, group, testNumber, mark, console.TodayText()));
    switch (file->CloseFile()) {
      case CloseOutcome::Written:
        return RecordState::Written;
      case CloseOutcome::WrittenCloseFailed:
        return RecordState::WrittenCloseFailed;
      case CloseOutcome::Unconfirmed:
        return RecordState::Unconfirmed;
    }
  } catch (const RecordNotWritten&) {
  }
  return RecordState::NotWritten;
}

}  // namespace exam
