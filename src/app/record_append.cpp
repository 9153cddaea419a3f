#include "app/record_append.h"

#include "app/without_halting.h"
#include "console/text_file.h"

namespace exam {

bool AppendResultRecord(TextConsole& console, std::string_view surname, std::string_view group,
                        int testNumber, float mark) {
  // The lock is held from before the write position is found until the
  // record is on the disk, so records of stations sharing the file never
  // overlap. The record is written in one piece when the file is closed;
  // a failure there cuts the file back to what it was.
  return WithoutHalting(console, [&] {
    auto file = OpenAppendFile(console, kResultsFile, AppendOptions{.lock = true, .sync = true});
    file->FileWrite(FormatResultRecord(surname, group, testNumber, mark, console.TodayText()));
    file->CloseFile();
  });
}

}  // namespace exam
