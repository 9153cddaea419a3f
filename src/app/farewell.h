// The last screen of every run.
#pragma once

#include "console/text_console.h"

namespace exam {

// Leaves the farewell line alone on a cleared screen and ends the program
// with exit status 0.
[[noreturn]] void SayFarewell(TextConsole& console);

}  // namespace exam
