#include "app/record_append.h"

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

bool AppendResultRecord(TextConsole& console, std::string_view surname, std::string_view group,
                        int testNumber, float mark) {
  HandlerRestorer restorer(console);
  console.SetFailureHandler([](TextConsole&) { throw RecordNotWritten{}; });
  try {
    // The lock is held from before the write position is found until the
    // record is on the disk, so records of stations sharing the file never
    // overlap. The record is written in one piece when the file is closed;
    // a failure there cuts the file back to what it was.
    auto file = OpenAppendFile(console, kResultsFile, AppendOptions{.lock = true, .sync = true});
    file->FileWrite(FormatResultRecord(surname, group, testNumber, mark, console.TodayText()));
    file->CloseFile();
  } catch (const RecordNotWritten&) {
    return false;
  }
  return true;
}

}  // namespace exam
