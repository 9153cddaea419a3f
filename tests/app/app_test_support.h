// Shared by the station's tests: the day their wall clock shows. Their
// temporary current directories and files are support/temp_dir.h's and
// support/file_bytes.h's.
#pragma once

#include <string_view>

#include "console/console_backend.h"

namespace exam::testing {

// The wall clock of the tests: 1 September 2026, 10:00.
inline constexpr WallTime kTestDay{2026, 9, 1, 10, 0, 0, 0};
inline constexpr std::string_view kTestDayText = "09-01-2026";

}  // namespace exam::testing
