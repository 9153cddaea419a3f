// The station's side of the answer journal: one line appended to
// "answers.jsonl" per finished test, when the lab has created that file.
#pragma once

#include "console/text_console.h"
#include "records/answer_journal.h"

namespace exam {

enum class JournalWrite {
  NoJournal,   // there is no "answers.jsonl": nothing written, nothing to say
  Written,     // the line is on the disk
  NotWritten,  // the file is there but refused the line; it is as it was
};

// Appends the entry's line under the results file's discipline: an
// exclusive lock held from finding the end to closing, the whole line in
// one write, flushed to the disk; a failure cuts the file back to what it
// was. Never creates the file and never halts.
JournalWrite AppendAnswerJournal(TextConsole& console, const JournalEntry& entry);

// The warning on row 25 that the journal line is missing, in the colours of
// the unwritten-record warning.
void ShowJournalNotWritten(TextConsole& console);

}  // namespace exam
