#include "app/record_append.h"

#include "app/results_lock_wait.h"
#include "app/without_halting.h"
#include "base/text_file.h"

namespace exam {

RecordState AppendResultRecord(TextConsole& console, std::string_view surname,
                               std::string_view group, int testNumber, float mark,
                               const FileCalls& calls) {
  ResultsLockWait wait(console);
  RecordState state = RecordState::NotWritten;
  // A failure anywhere comes back here instead of ending the run, with the
  // record not written.
  WithoutHalting(console, [&] {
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
        state = RecordState::Written;
        break;
      case CloseOutcome::WrittenCloseFailed:
        state = RecordState::WrittenCloseFailed;
        break;
      case CloseOutcome::Unconfirmed:
        state = RecordState::Unconfirmed;
        break;
    }
  });
  return state;
}

}  // namespace exam
