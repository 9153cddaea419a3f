/*
 * Checks the benchmark's own verdict functions against made-up input whose right answer is known.
 * Results-file records and journal lines are built for lab students, some are then cut, mixed,
 * repeated or altered, and the counts from CheckRecords and CheckJournal are compared with what
 * each change should give. Summarize gets the same treatment with five numbers and with none. A
 * failed expectation is counted and the run goes on, so one run reports every mismatch.
 */
#include "self_test.h"

#include <iostream>
#include <string>

#include "base/cp866.h"
#include "bench_bank.h"
#include "lab.h"
#include "records/answer_journal.h"
#include "records/file_digest.h"
#include "station_screens.h"
#include "stats.h"

namespace exam::bench {

namespace {

// A record as the station writes it: fields from columns 1, 22, 33, 40, 50.
std::string Record(int student, int mark) {
  // Columns count bytes from 1: resizing to column - 1 makes the next appended byte land on that
  // column. A text already longer is cut, so a surname keeps at most 21 bytes before the group at
  // 22.
  auto padTo = [](std::string text, std::size_t column) {
    text.resize(column - 1, ' ');
    return text;
  };
  std::string line = padTo(LabSurname(student), 22) + "EL-12-99";
  line = padTo(line, 33) + " " + std::to_string(mark) + " ";
  line = padTo(line, 40) + Cp("(К/р N 1)");
  line = padTo(line, 50) + "12-22-2026";
  return line + "\r\n";
}

// The journal line a lab station writes for the student.
JournalEntry JournalOf(int student) {
  JournalEntry e;
  e.time = "2026-12-22T15:42:26+00:00";
  e.surname = LabSurname(student);
  e.group = "EL-12-99";
  e.test = 1;
  e.bank = "work1.dan";
  e.bankSha256 = Sha256Hex(BenchBankBytes());
  e.mark = ExpectedMark(student);
  for (int position = 1; position <= kQuestionsAsked; ++position) {
    const int answer = LabAnswer(student, position);
    // Answer 1 scores 1.0 and any other answer 0.0.
    e.questions.push_back({position, answer, AnswerEnd::Answer, 0.4, answer == 1 ? 1.0 : 0.0});
  }
  return e;
}

struct Failures {
  int count = 0;
  void Expect(bool ok, const std::string& what) {
    if (ok) return;
    ++count;
    std::cerr << "self-test failed: " << what << "\n";
  }
};

}  // namespace

int RunSelfTest() {
  Failures f;

  const std::string good =
      Record(1, ExpectedMark(1)) + Record(2, ExpectedMark(2)) + Record(3, ExpectedMark(3));
  const RecordCheck whole = CheckRecords(good, 3);
  f.Expect(whole.lines == 3 && whole.whole == 3 && whole.rightMark == 3 && whole.duplicates == 0 &&
               !whole.trailingBytes,
           "three whole records are found whole");

  // Two stations writing at once: the second record lands inside the first.
  const std::string first = Record(1, ExpectedMark(1));
  // The cut after byte 30 falls behind the group (columns 22 to 29) and before the mark. The text
  // still has two CR LF endings, but the first line holds 30 foreign bytes before record 2 and the
  // second is just the tail of record 1.
  const std::string interleaved =
      first.substr(0, 30) + Record(2, ExpectedMark(2)) + first.substr(30);
  const RecordCheck mixed = CheckRecords(interleaved, 2);
  f.Expect(mixed.whole < 2, "a record written into another is not whole");

  const RecordCheck cut = CheckRecords(first.substr(0, first.size() - 2), 1);
  f.Expect(cut.trailingBytes && cut.whole == 0, "a record without its CR LF is not whole");

  const RecordCheck lfOnly = CheckRecords(first.substr(0, first.size() - 2) + "\n", 1);
  f.Expect(lfOnly.whole == 0, "a record ending in LF alone is not whole");

  const RecordCheck twice = CheckRecords(first + first, 1);
  f.Expect(twice.duplicates == 1, "a student's second record is a duplicate");

  // Picks 4 when the expected mark is 5, otherwise 5, so the mark differs whatever ExpectedMark
  // returns.
  const RecordCheck wrongMark = CheckRecords(Record(1, ExpectedMark(1) == 5 ? 4 : 5), 1);
  f.Expect(wrongMark.whole == 1 && wrongMark.rightMark == 0, "a wrong mark is found");

  const RecordCheck stranger = CheckRecords(Record(9, ExpectedMark(9)), 3);
  f.Expect(stranger.whole == 0, "a surname of no student is not a record of the lab");

  const std::string journal = FormatJournalLine(JournalOf(1)) + FormatJournalLine(JournalOf(2));
  const JournalCheck lines = CheckJournal(journal, 2);
  f.Expect(lines.lines == 2 && lines.whole == 2 && lines.matching == 2 && lines.duplicates == 0 &&
               !lines.trailingBytes,
           "two journal lines are found whole and matching");
  // The cut falls in the second line, so the first must still match.
  const JournalCheck cutLine = CheckJournal(journal.substr(0, journal.size() - 30), 2);
  f.Expect(cutLine.trailingBytes && cutLine.matching == 1, "a cut journal line is not whole");
  JournalEntry wrong = JournalOf(1);
  // The remainder plus one always gives another answer from 1 to 5: 2 becomes 3, and 5 becomes 1.
  wrong.questions[2].answer = wrong.questions[2].answer % 5 + 1;
  const JournalCheck wrongAnswer = CheckJournal(FormatJournalLine(wrong), 1);
  f.Expect(wrongAnswer.whole == 1 && wrongAnswer.matching == 0, "a wrong answer is found");

  // The values are given out of order, so the median and quartiles come out right only if
  // Summarize orders them.
  const Summary s = Summarize({5, 1, 3, 2, 4});
  f.Expect(s.median == 3 && s.min == 1 && s.max == 5 && s.q1 == 2 && s.q3 == 4 && s.count == 5,
           "the summary of 1..5");
  f.Expect(Summarize({}).count == 0, "the summary of nothing");

  std::cout << (f.count == 0 ? "self-test passed\n" : "self-test FAILED\n");
  return f.count;
}

}  // namespace exam::bench
