/*
 * Copies a finished run into a journal entry, turning its CP866 texts into UTF-8. The time and the
 * bank's digest are taken at the moment of the call.
 */
#include "app/journal_entry.h"

#include "base/cp866.h"
#include "records/file_digest.h"

namespace exam {

JournalEntry JournalEntryOf(TextConsole& console, const Examination& run) {
  JournalEntry entry;
  entry.time = IsoLocalTime(console.WallClock());
  entry.surname = Cp866ToUtf8(run.Surname);
  entry.group = Cp866ToUtf8(run.StudyGroup);
  entry.test = NearestInt(run.TestNumber);
  entry.bank = Cp866ToUtf8(run.BankFileName);
  // An unreadable bank leaves the digest empty and the entry still goes ahead.
  entry.bankSha256 = FileSha256(run.BankFileName).value_or("");
  entry.mark = RecordedNumber(run.Mark);
  entry.record = run.Record;
  entry.resumed = run.Resumed;
  entry.timePercent = run.TimePercent;
  // Positions count from 1, so position 1 becomes the first element of questions.
  for (int position = 1; position <= kTestQuestions; ++position) {
    const AskedQuestion& asked = run.Asked[position];
    entry.questions.push_back(
        {asked.number, asked.choice, asked.end, asked.seconds, RecordedNumber(asked.score)});
  }
  return entry;
}

}  // namespace exam
