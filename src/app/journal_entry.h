// The answer journal's line of a finished run: who, which test and bank,
// the mark, and what happened at each of the five positions.
#pragma once

#include "app/examination_state.h"
#include "console/text_console.h"
#include "records/answer_journal.h"

namespace exam {

// Reads the console's wall clock for the time and the bank file for its
// digest (left out when the file cannot be read).
JournalEntry JournalEntryOf(TextConsole& console, const Examination& run);

}  // namespace exam
