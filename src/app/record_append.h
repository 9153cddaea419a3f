// The station appends a record to "student.rez" for every finished test.
#pragma once

#include <string>
#include <string_view>

#include "base/file_calls.h"
#include "console/text_console.h"
#include "records/result_record.h"

namespace exam {

// Appends the record under an exclusive lock and flushes it to the disk.
// While another process holds the lock it waits (ResultsLockWait), and gives
// the record up after a limit. calls are the system calls the file is
// written with; tests replace them to make the disk fail.
RecordState AppendResultRecord(TextConsole& console, std::string_view surname,
                               std::string_view group, int testNumber, float mark,
                               const FileCalls& calls = SystemFileCalls());

}  // namespace exam
