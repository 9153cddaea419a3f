// Attempts a seat interrupted, as the journal keeps them: `results check
// --journal` lists the abandoned and resumed ones (an abandoned attempt has
// no record to miss), `results student` says so and shows a time factor.
#include <gtest/gtest.h>

#include <sstream>

#include "admin/journal/bank_shelf.h"
#include "admin/results/results_check_command.h"
#include "admin/results/student_command.h"
#include "records/answer_journal.h"
#include "records/result_record.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::WriteFileBytes;

// Every question gets answer 1 in 3 seconds for a score of 1, so the mark equals the number of
// questions: five questions give a mark of 5.
JournalEntry Entry(RecordState record, std::size_t questions) {
  JournalEntry e;
  e.time = "2026-09-01T10:02:15+03:00";
  e.surname = "IVANOV";
  e.group = "EL-12-99";
  e.test = 1;
  e.bank = "work1.dan";
  e.record = record;
  for (std::size_t i = 0; i < questions; ++i) {
    e.questions.push_back({static_cast<int>(i) + 1, 1, AnswerEnd::Answer, 3, 1});
  }
  e.mark = static_cast<double>(questions);
  return e;
}

TEST(InterruptedAttemptsTest, ResultsCheckListsAbandonedAndResumedAttempts) {
  TempDir dir;
  JournalEntry resumed = Entry(RecordState::Written, 5);
  resumed.resumed = {"2026-09-01T10:05:00+03:00"};
  resumed.timePercent = 150;
  // This record agrees with the resumed attempt in name, group, test, mark and date. The abandoned
  // attempt has none, and as the whole output is compared below, a complaint about that would fail
  // the test.
  WriteFileBytes(dir / "student.rez", FormatResultRecord("IVANOV", "EL-12-99", 1, 5, "09-01-2026"));
  WriteFileBytes(dir / "answers.jsonl",
                 FormatJournalLine(Entry(RecordState::Abandoned, 2)) + FormatJournalLine(resumed));
  ResultsCheckRequest request;
  request.results = {(dir / "student.rez").string()};
  request.journal = (dir / "answers.jsonl").string();
  std::ostringstream out, err;
  // Interrupted attempts are enough for status 1, even though the finished attempt has its record.
  EXPECT_EQ(RunResultsCheck(request, out, err), 1);
  const std::string journal = (dir / "answers.jsonl").string();
  EXPECT_EQ(out.str(), "Attempts interrupted (abandoned or resumed):\n  " + journal +
                           ":1: IVANOV EL-12-99, test 1: abandoned after 2 answers at "
                           "2026-09-01T10:02:15+03:00\n  " +
                           journal +
                           ":2: IVANOV EL-12-99, test 1: resumed 1 time, finished at "
                           "2026-09-01T10:02:15+03:00\n")
      << err.str();

  std::ostringstream messages;
  BankShelf banks(messages);
  const std::string answers = StudentAnswers({Entry(RecordState::Abandoned, 2), resumed}, banks);
  EXPECT_NE(answers.find("  The attempt was abandoned unfinished: no mark was recorded.\n"),
            std::string::npos)
      << answers;
  // The 150 percent set above reads as a factor of 1.5, and 60 seconds is 1.5 times a base of 40.
  EXPECT_NE(answers.find("  Time factor 1.5: 60 seconds per question.\n"), std::string::npos)
      << answers;
  EXPECT_NE(answers.find("  Resumed after an interruption at 2026-09-01T10:05:00+03:00.\n"),
            std::string::npos)
      << answers;
}

}  // namespace
}  // namespace exam::admin
