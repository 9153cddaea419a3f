// The instructions window shown before the test starts.
#pragma once

#include <string>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// Explains the rules, waits for one key and closes the window again.
// Returns the key: one character, NUL for an extended key.
std::string ShowInstructions(TextConsole& console, DrawingSettings& settings);

}  // namespace exam
