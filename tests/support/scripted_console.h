// A scripted console for tests, and a way to run a routine that may end the
// program.
#pragma once

#include <functional>

#include "console/scripted_backend.h"
#include "console/text_console.h"

namespace exam::fixtures {

// A scripted console, ready for a routine to draw on.
struct ScriptedConsole {
  ScriptedBackend backend;
  TextConsole console{backend};
};

// Runs body until it returns or ends the program (Halt, EndRun); returns true
// when it ended the program.
bool RunToEnd(const std::function<void()>& body);

}  // namespace exam::fixtures
