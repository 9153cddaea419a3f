// Writing a file whose failure must not end the run: the console's failure
// handler is swapped for one that comes back here.
#pragma once

#include <functional>

#include "console/text_console.h"

namespace exam {

// Runs write with a failure handler that returns control to this routine
// instead of halting. Returns false when a console or file operation failed
// in write. The caller's handler is back in place however write ends.
bool WithoutHalting(TextConsole& console, const std::function<void()>& write);

}  // namespace exam
