// The one way the program ends: Halt and EndRun throw ProgramEnd, main
// catches it, the backend restores the terminal and the process exits.
#pragma once

namespace exam {

struct ProgramEnd {
  int status = 0;
};

}  // namespace exam
