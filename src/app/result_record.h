// The line appended to "student.rez" for every finished test.
#pragma once

#include <string>
#include <string_view>

#include "console/text_console.h"

namespace exam {

inline constexpr std::string_view kResultsFile = "student.rez";

// Columns (from 1) where the fields of a record start.
inline constexpr int kSurnameColumn = 1;
inline constexpr int kGroupColumn = 22;
inline constexpr int kMarkColumn = 33;
inline constexpr int kTestColumn = 40;
inline constexpr int kDateColumn = 50;

// Appends the record under an exclusive lock and flushes it to the disk.
// Returns false when the record could not be written; the file is then as
// it was before.
bool AppendResultRecord(TextConsole& console, std::string_view surname, std::string_view group,
                        float testNumber, float mark);

}  // namespace exam
