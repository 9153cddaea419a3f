// The station's side of the answer journal: one line appended to
// "answers.jsonl" per finished test, when the lab has created that file.
#pragma once

#include "base/file_calls.h"
#include "console/text_console.h"
#include "records/answer_journal.h"

namespace exam {

enum class JournalWrite {
  NoJournal,    // there is no "answers.jsonl": nothing written, nothing to say
  Written,      // the line is on the disk (also when closing reported an error after that)
  Unconfirmed,  // the line is in the file, but the disk did not confirm it
  NotWritten,   // the file is there but refused the line; it is as it was
};

// Whether the lab keeps a journal: "answers.jsonl" exists (as anything; a
// name that is not a writable file is a journal that cannot be written).
bool AnswerJournalExists();

// Appends the entry's line under the results file's discipline: an
// exclusive lock held from finding the end to closing (waited for as the
// record's is, with a shorter limit), the whole line in one write, flushed
// to the disk; a failure cuts the file back to what it was. Never creates
// the file and never halts. calls are the system calls the file is written
// with; tests replace them to make the disk fail.
JournalWrite AppendAnswerJournal(TextConsole& console, const JournalEntry& entry,
                                 const FileCalls& calls = SystemFileCalls());

// The warning on row 25 when the line is not (or not surely) in the
// journal, in the colours of the unwritten record's warning; nothing for
// the other outcomes.
void ShowJournalWarning(TextConsole& console, JournalWrite outcome);

}  // namespace exam
