// Comparing a screen with its golden file under tests/golden/.
#pragma once

#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace exam::fixtures {

// Compares DumpScreen(screen) with tests/golden/<name>.txt. With the
// environment variable UPDATE_GOLDEN=1 the file is written instead.
void ExpectGoldenScreen(const ScreenModel& screen, std::string_view name);

// The same for a dump of another kind of screen (examctl's own).
void ExpectGoldenText(const std::string& actual, std::string_view name);

}  // namespace exam::fixtures
