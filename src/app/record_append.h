// The station appends a record to "student.rez" for every finished test.
#pragma once

#include <string>
#include <string_view>

#include "console/text_console.h"
#include "records/result_record.h"

namespace exam {

// Appends the record under an exclusive lock and flushes it to the disk.
// Returns false when the record could not be written; the file is then as
// it was before.
bool AppendResultRecord(TextConsole& console, std::string_view surname, std::string_view group,
                        int testNumber, float mark);

}  // namespace exam
