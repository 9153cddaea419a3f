// Why the station cannot use the terminal it was started on, in words a
// supervisor can act on.
#pragma once

#include <string>

namespace exam {

enum class TerminalProblem {
  kNotATerminal,      // standard input or output is not a terminal
  kTwoTerminals,      // they are two different terminals
  kTermNotSet,        // TERM is unset or empty
  kNoTerminfoEntry,   // terminfo has no entry for TERM
  kCannotMoveCursor,  // the entry cannot place the cursor (dumb, hardcopy)
};

// The message for problem, a Russian line and then an English one, naming
// the value of TERM (term, which may be null) and what to set instead.
// Bytes of TERM that are not printable ASCII show as "?", so that the
// message cannot carry control sequences to the terminal.
std::string TerminalProblemText(TerminalProblem problem, const char* term);

}  // namespace exam
