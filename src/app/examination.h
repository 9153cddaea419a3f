// The station's main sequence: desk, test menu, surname and group, the
// instructions, the test, and the result stage.
#pragma once

#include "app/examination_state.h"
#include "base/file_calls.h"
#include "console/text_console.h"

namespace exam {

// Runs the station from its settings to the farewell. Never returns: the
// program ends in the farewell, at a settings error, or inside the test when
// the bank cannot be used.
[[noreturn]] void RunExamination(TextConsole& console);

// The same, the seat's state written through seatCalls (tests replace them
// to end the station at one particular write).
[[noreturn]] void RunExamination(TextConsole& console, const FileCalls& seatCalls);

}  // namespace exam
