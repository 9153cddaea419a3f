// The station's entry on a real terminal.
#pragma once

#include <functional>

#include "console/text_console.h"

namespace exam {

// Takes over the terminal, runs body on a console over it and gives the
// terminal back on every way out, the last screen left in place. Returns
// the exit status: ProgramEnd's status, and 0 too for an end asked by a
// signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, ...); 1 when there is no usable terminal or body lets
// an exception out, whose message is then printed below the screen.
int RunOnTerminal(const std::function<void(TextConsole&)>& body);

}  // namespace exam
