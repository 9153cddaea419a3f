/*
 * Turns the ProgramEnd exception into a true result and lets other exceptions through.
 */
#include "support/scripted_console.h"

#include "console/program_end.h"

namespace exam::fixtures {

bool RunToEnd(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd&) {
    return true;
  }
  return false;
}

}  // namespace exam::fixtures
