// Helpers for tests that run routines on the scripted console and compare
// the screen with golden files under tests/golden/.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/cp866.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"

namespace exam::testing {

// A scripted console, ready for a routine to draw on.
struct ScriptedConsole {
  ScriptedBackend backend;
  TextConsole console{backend};
};

// Runs body until it returns or ends the program (Halt, EndRun); returns true
// when it ended the program.
bool RunToEnd(const std::function<void()>& body);

// Compares DumpScreen(screen) with tests/golden/<name>.txt. With the
// environment variable UPDATE_GOLDEN=1 the file is written instead.
void ExpectGoldenScreen(const ScreenModel& screen, std::string_view name);

// Row r of the screen, columns from..to, as UTF-8.
std::string Text(const ScreenModel& screen, int row, int from = 1, int to = kColumns);

}  // namespace exam::testing
