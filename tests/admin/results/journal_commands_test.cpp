// examctl's commands on the answer journal: results items, results student
// and report, as a teacher runs them in the lab's directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/core/number_format.h"
#include "admin/examctl_run.h"
#include "admin/journal/bank_key.h"
#include "admin/lab_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;

using fixtures::Has;

// WriteLab fills the directory with the banks, the journal and the results file that the commands
// find without being told. In these tests status 0 is success, 1 a student not found, 2 a file
// that cannot be read or written, and 64 a wrong command line.
TEST(JournalCommandsTest, ItemsUseTheBanksBesideTheJournal) {
  TempDir dir;
  fixtures::WriteLab(dir);
  const auto items = Examctl(dir, "results items");
  EXPECT_EQ(items.status, 0) << items.err;
  EXPECT_EQ(items.err, "");
  EXPECT_TRUE(Has(items.out, "Test 1, work1.dan (SHA-256 ")) << items.out;
  EXPECT_TRUE(Has(items.out, "4 tests taken; answer scores from the bank")) << items.out;
  EXPECT_TRUE(Has(items.out, "Test 2, work2.dan")) << items.out;
  EXPECT_TRUE(Has(items.out, "fewer than 10 attempts")) << items.out;

  // Both filters apply together, and the group matches although the journal has it in capitals.
  const auto onlyTwo = Examctl(dir, "results items --test 2 --group el-12-99");
  EXPECT_FALSE(Has(onlyTwo.out, "Test 1")) << onlyTwo.out;
  EXPECT_TRUE(Has(onlyTwo.out, "2 tests taken")) << onlyTwo.out;

  // The CSV opens with the UTF-8 byte order mark, so the header has to be looked for after those
  // three bytes.
  const auto csv = Examctl(dir, "results items --csv --delimiter ';' --bank work1.dan");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(csv.out.starts_with("\xEF\xBB\xBFTest;Bank;SHA-256;Question;Text;")) << csv.out;
  EXPECT_FALSE(Has(csv.out, "work2.dan")) << "--bank keeps to that bank's tests";

  // With a file name the workbook goes to that file and standard output stays empty; with - the
  // archive itself goes to standard output. Asking for a workbook and a CSV at once is a usage
  // error (64), a path that cannot be written a failure (2).
  const auto xlsx = Examctl(dir, "results items --xlsx items.xlsx");
  EXPECT_EQ(xlsx.status, 0) << xlsx.err;
  EXPECT_EQ(xlsx.out, "");
  EXPECT_TRUE(dir.Read("items.xlsx").starts_with("PK\x03\x04")) << "a zip archive";
  EXPECT_TRUE(Examctl(dir, "results items --xlsx -").out.starts_with("PK\x03\x04"));
  EXPECT_EQ(Examctl(dir, "results items --xlsx a.xlsx --csv").status, 64);
  EXPECT_EQ(Examctl(dir, "results items --xlsx /no/such/dir/a.xlsx").status, 2);
}

// --answers: each question's answers under it, and in the CSV a second
// table; in Russian too (every line the run prints read as Russian).
TEST(JournalCommandsTest, ItemsWithTheAnswers) {
  TempDir dir;
  fixtures::WriteLab(dir);
  const auto items = Examctl(dir, "results items --answers --test 1");
  EXPECT_EQ(items.status, 0) << items.err;
  EXPECT_TRUE(Has(items.out, "\nMarks: mean ")) << items.out;
  EXPECT_TRUE(Has(items.out, "\nOver the 5 positions: CIC ")) << items.out;
  EXPECT_TRUE(Has(items.out, "Answer      Chosen  Top 27%  Bottom 27%   r(pb)")) << items.out;
  EXPECT_TRUE(Has(items.out, "\n       no answer  ")) << items.out;
  const auto csv = Examctl(dir, "results items --csv --answers --test 1");
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_TRUE(Has(csv.out, "\r\n\r\nTest,Bank,SHA-256,Question,Answer,Text,Right,Chosen,"))
      << csv.out;
  // The same command with a Russian locale in its environment: the labels change language, the
  // analysis is the same.
  const auto russian = Examctl(dir, "results items --answers --test 1", "", "LANG=ru_RU.UTF-8");
  EXPECT_TRUE(Has(russian.out, "\nОценки: среднее ")) << russian.out;
  EXPECT_TRUE(Has(russian.out, "нет ответа")) << russian.out;
}

TEST(JournalCommandsTest, ItemsReportDamagedLinesAndChangedBanks) {
  TempDir dir;
  fixtures::WriteLab(dir);
  // The lab's journal has eight lines, so the broken one appended here is the ninth, the number
  // the warning must give. Write replaces the whole file, hence the old text is read and put in
  // front.
  dir.Write("answers.jsonl", dir.Read("answers.jsonl") + "{\"time\":\n");
  // The bank is rebuilt after the tests: its scores no longer apply.
  dir.Write("work2.dan", dir.Read("work1.dan"));
  const auto items = Examctl(dir, "results items");
  // Neither a damaged line nor a changed bank stops the run: both are reported on standard error,
  // and test 2 falls back on the scores kept in the journal.
  EXPECT_EQ(items.status, 0);
  EXPECT_TRUE(Has(items.err, "answers.jsonl:9: warning: not a journal line, skipped")) << items.err;
  EXPECT_TRUE(Has(items.err, "work2.dan is not the version the journal lines")) << items.err;
  EXPECT_TRUE(Has(items.out, "answer scores from the journal")) << items.out;
  // A file named on the command line must exist, unlike a damaged line, which is only warned
  // about.
  EXPECT_EQ(Examctl(dir, "results items missing.jsonl").status, 2);
  EXPECT_EQ(Examctl(dir, "results items --bank missing.dan").status, 2);
}

TEST(JournalCommandsTest, AStudentsAnswersWithTheTexts) {
  TempDir dir;
  fixtures::WriteLab(dir);
  // Cyrillic in either case, as a teacher may type it.
  const auto student = Examctl(dir, "results student 'СИДОРОВ'");
  EXPECT_EQ(student.status, 0) << student.err;
  // The heading shows the surname as the journal has it, not as it was typed. In the next check 2
  // is the position in the test and 4 the question's number in the bank.
  EXPECT_TRUE(Has(student.out, "Сидоров, group EL-12-98: test 1 (work1.dan)")) << student.out;
  EXPECT_TRUE(Has(student.out, "2. Question 4: no answer (the time ran out, 40.0 s)"))
      << student.out;
  EXPECT_TRUE(Has(student.out, "> chosen   * right answer")) << student.out;

  // The surname exists, but in the other group: the error names the group asked for and suggests
  // the entry that does match.
  const auto wrongGroup = Examctl(dir, "results student smith --group el-12-98");
  EXPECT_EQ(wrongGroup.status, 1);
  EXPECT_EQ(wrongGroup.err,
            "examctl: error: no journal line of smith in group el-12-98 in answers.jsonl; did "
            "you mean SMITH EL-12-99?\n");
  EXPECT_EQ(Examctl(dir, "results student NOBODY").err,
            "examctl: error: no journal line of NOBODY in answers.jsonl\n");
  EXPECT_EQ(Examctl(dir, "results student smith --group el-12-99").status, 0);
  EXPECT_EQ(Examctl(dir, "results student").status, 64);
}

// A surname not found: the names typed at the stations that fold near it,
// the nearest only.
TEST(JournalCommandsTest, AStudentNotFoundGetsTheNamesTypedNearIt) {
  TempDir dir;
  fixtures::WriteLab(dir);
  struct Case {
    std::string arguments, suggested;  // "" for no suggestion
  };
  // Most cases are one letter away: Ивнова lacks an а, Волкоф has a wrong last letter, Кузнецов
  // lacks the final а. An exact surname in the wrong group still gets a suggestion, but a misspelt
  // one with a group that does not fit gets none, and Петрова is near nobody.
  const Case cases[] = {
      {"Ивнова", "Иванова EL-12-98"},
      {"Ива-нова", "Иванова EL-12-98"},
      {"Волкоф", "Волков EL-12-98"},
      {"SMYTH", "SMITH EL-12-99"},
      {"Сидоров --group EL-12-99", "Сидоров EL-12-98"},
      {"Ивнова --group ИС-21", ""},
      {"Попова --group ИС-21", "Попова EL-12-98"},
      {"Кузнецов", "Кузнецова EL-12-99"},
      {"Петрова", ""},
  };
  for (const auto& c : cases) {
    // The arguments go into the command line unquoted, so that --group is split off as an option.
    const auto o = Examctl(dir, "results student " + c.arguments);
    EXPECT_EQ(o.status, 1) << c.arguments;
    EXPECT_EQ(o.out, "") << c.arguments;
    // Standard error must hold exactly one line. If there were no line end, end + 1 would wrap
    // round to 0 and differ from the size of the text.
    const std::size_t end = o.err.find('\n');
    const std::string said = o.err.substr(0, end);
    EXPECT_EQ(end + 1, o.err.size()) << o.err;
    if (c.suggested.empty()) {
      EXPECT_FALSE(Has(said, "did you mean")) << said;
    } else {
      EXPECT_TRUE(said.ends_with("; did you mean " + c.suggested + "?")) << said;
    }
  }
  // Two as near are both named.
  const std::string journal = dir.Read("answers.jsonl");
  // Copies the first line with one letter of the surname changed. Иванов is then one letter away
  // from both Иванова and Иваново. The lengths are in bytes, two for each Cyrillic letter.
  std::string other = journal.substr(0, journal.find('\n') + 1);
  other.replace(other.find("Иванова"), std::string("Иванова").size(), "Иваново");
  dir.Write("answers.jsonl", journal + other);
  EXPECT_TRUE(Has(Examctl(dir, "results student Иванов").err,
                  "; did you mean Иванова EL-12-98 or Иваново EL-12-98?\n"));
}

// A line the kiosk group could append: what it holds in words reaches the
// teacher's terminal and spreadsheet with its control characters shown.
TEST(JournalCommandsTest, ControlCharactersOfAJournalLineAreShownNotObeyed) {
  TempDir dir;
  fixtures::WriteLab(dir);
  JournalEntry forged;
  // An escape sequence that sets a terminal's title, ended by the bell character.
  forged.time = "\x1b]0;pwned\a";
  // The literal is split after \x9B because a hex escape takes every hex digit that follows, and
  // 31 would become part of it. The bytes C2 9B are U+009B, a one-character form of ESC [, and E2
  // 80 AE is U+202E, which turns the text direction.
  forged.surname =
      "MALLORY\x1b[2J\xC2\x9B"
      "31m\xE2\x80\xAE";
  forged.group = "EL-12-99\x1b[31m";
  forged.test = 1;
  forged.bank = "work1.dan\x1b[2J";
  // Five questions left with Esc and scored 0 agree with the mark 0, so the line passes the
  // journal's checks and its text reaches the output.
  for (int number = 1; number <= 5; ++number) {
    forged.questions.push_back({number, 0, AnswerEnd::Esc, 1, 0});
  }
  dir.Write("answers.jsonl", dir.Read("answers.jsonl") + FormatJournalLine(forged));
  // True if a raw control character got through: ESC, the bell, U+009B or U+202E.
  const auto obeyed = [](const std::string& text) {
    return Has(text, "\x1b") || Has(text, "\a") || Has(text, "\xC2\x9B") ||
           Has(text, "\xE2\x80\xAE");
  };
  // The teacher copies the surname as it is, escapes and all.
  const auto student =
      Examctl(dir, R"x(results student "$(printf 'mallory\033[2J\302\23331m\342\200\256')")x");
  // The surname was typed in small letters with its control bytes intact, so the search has to
  // compare the stored text, not the form shown on screen.
  EXPECT_EQ(student.status, 0) << student.err;
  EXPECT_FALSE(obeyed(student.out + student.err)) << student.out;
  // ESC is shown as an arrow and the bell as a dot, the other two by their code points. Surname,
  // group, bank and time are each checked, since each comes from the journal line.
  EXPECT_TRUE(Has(student.out,
                  "MALLORY←[2J<U+009B>31m<U+202E>, group EL-12-99←[31m: test 1 "
                  "(work1.dan←[2J), ←]0;pwned•, mark 0\n"))
      << student.out;
  EXPECT_TRUE(Has(student.out, "(work1.dan←[2J in the version of this test is not at hand"))
      << student.out;
  // The CSV is covered too, as a spreadsheet or a terminal may open it.
  for (const std::string command : {"results items", "results items --csv"}) {
    const auto items = Examctl(dir, command);
    EXPECT_EQ(items.status, 0) << items.err;
    EXPECT_FALSE(obeyed(items.out + items.err)) << command << ": " << items.out;
    EXPECT_TRUE(Has(items.out, "work1.dan←[2J")) << command << ": " << items.out;
  }
}

// A number no bank lets the station write makes the line damaged, as any
// other damage: reported with its reason and skipped.
TEST(JournalCommandsTest, ANumberTheStationCannotHaveWrittenDamagesTheLine) {
  TempDir dir;
  fixtures::WriteLab(dir);
  const std::string journal = dir.Read("answers.jsonl");
  const std::string line = journal.substr(0, journal.find('\n') + 1);  // Иванова's
  struct Case {
    std::string from, to;
    std::string reason;
  };
  // Each replacement puts a new value in and moves the old one to a key "was": "mark":3 would
  // become "mark":1e64,"was":3. The line stays valid JSON whatever number stood there. The lower
  // limit for the mark is five times that for a score, 5 x -11.9375 = -59.6875. The value 1e-62 is
  // within the range and fails only as a sum.
  const Case cases[] = {
      {R"("mark":)", R"("mark":1e64,"was":)", "\"mark\" is not from -59.6875 to 5"},
      {R"("mark":)", R"("mark":1e-62,"was":)",
       "\"mark\" is not the sum of the scores, capped at 5"},
      {R"("score":)", R"("score":1e64,"was":)",
       "question 1: \"score\" is not from -11.9375 to 35.62598"},
  };
  for (const auto& c : cases) {
    std::string forged = line;
    forged.replace(forged.find(c.from), c.from.size(), c.to);
    // The surname has to change as well: under Иванова the search would find the undamaged first
    // line and succeed. Петрова is near no other name, so the error carries no suggestion.
    forged.replace(forged.find("Иванова"), std::string("Иванова").size(), "Петрова");
    dir.Write("answers.jsonl", journal + forged);
    const auto student = Examctl(dir, "results student Петрова");
    EXPECT_EQ(student.status, 1) << c.reason;
    EXPECT_EQ(student.out, "");
    EXPECT_EQ(student.err, "answers.jsonl:9: warning: not a journal line, skipped: " + c.reason +
                               "\nexamctl: error: no journal line of Петрова in answers.jsonl\n");
  }
}

// Lines of records the station could not write, or not surely: Иванова's
// (the first line) not written, Сидоров's and SMITH's (the second and
// fourth) unconfirmed; the other lines, without the field, written.
void MarkRecords(const TempDir& dir) {
  std::string journal = dir.Read("answers.jsonl");
  std::vector<std::string> lines;
  // Splits the journal into lines that keep their line ends, so joining them again gives the same
  // text. The last line must end in one too, because the next start is taken from the position
  // found.
  for (std::size_t at = 0; at < journal.size();) {
    const std::size_t end = journal.find('\n', at);
    lines.push_back(journal.substr(at, end + 1 - at));
    at = end + 1;
  }
  // Inserts the field just before "questions", with its own comma, which keeps the line valid
  // JSON. The index k counts from 0, so 3 is the fourth line.
  const auto mark = [&lines](std::size_t k, const std::string& state) {
    lines[k].insert(lines[k].find("\"questions\""), "\"record\":\"" + state + "\",");
  };
  mark(0, "not written");
  mark(1, "unconfirmed");
  mark(3, "unconfirmed");
  journal.clear();
  for (const std::string& line : lines) journal += line;
  dir.Write("answers.jsonl", journal);
}

TEST(JournalCommandsTest, MarksNotWrittenToTheResultsFileAreShown) {
  TempDir dir;
  fixtures::WriteLab(dir);
  MarkRecords(dir);
  const auto items = Examctl(dir, "results items");
  EXPECT_EQ(items.status, 0) << items.err;
  EXPECT_EQ(items.err, "");
  // Attempts whose marks did not reach the file still count: the heading says 4 tests taken, and
  // the 1 and 2 in brackets are among those four.
  EXPECT_TRUE(Has(items.out,
                  "4 tests taken (1 mark not written to student.rez, 2 marks not confirmed by "
                  "the disk); answer scores from the bank"))
      << items.out;
  // Test 2's lines are all of records written: its heading is as before.
  EXPECT_TRUE(Has(items.out, "4 tests taken; answer scores from the bank")) << items.out;

  // The pattern runs on into the first question, so the note must stand between the heading and
  // the answers.
  const auto notWritten = Examctl(dir, "results student Иванова");
  EXPECT_EQ(notWritten.status, 0) << notWritten.err;
  EXPECT_TRUE(Has(notWritten.out, "test 1 (work1.dan), 2026-09-01T10:03:00+03:00, mark ") &&
              Has(notWritten.out,
                  "\n  The station could not write this mark to student.rez.\n  1. Question 1:"))
      << notWritten.out;
  const auto unconfirmed = Examctl(dir, "results student Сидоров");
  EXPECT_TRUE(Has(unconfirmed.out,
                  "\n  The station wrote this mark to student.rez, but the disk did not confirm "
                  "it.\n  1. Question 3:"))
      << unconfirmed.out;
  const auto written = Examctl(dir, "results student Попова");
  EXPECT_FALSE(Has(written.out, "The station")) << written.out;

  // The locale in the environment keeps the page in English, whatever the machine running the
  // tests is set to.
  const auto report =
      Examctl(dir, "report --journal answers.jsonl -o report.html", "", "LC_ALL=C.UTF-8");
  EXPECT_EQ(report.status, 0) << report.err;
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page,
                  "Marks the station could not write to student.rez (missing from the results "
                  "above): 1. Marks written to student.rez without the disk confirming them: 2."))
      << page;
}

// With the bank at hand in the version the line names, a line that bank
// cannot have given is damaged too.
TEST(JournalCommandsTest, ALineItsBankDeniesIsDamaged) {
  TempDir dir;
  fixtures::WriteLab(dir);
  std::string error;
  const auto bank = ReadBankKey(dir / "work1.dan", error);
  ASSERT_TRUE(bank) << error;
  // Questions are numbered from 1, so the size is also the last question's number. The bank holds
  // that question but does not ask it, which the third case relies on.
  const int last = static_cast<int>(bank->questions.size());
  // The scores are indexed by the answer's own number, so [1] belongs to answer 1.
  const double right = bank->Question(1)->scores[1];
  struct Case {
    JournalQuestion first;
    std::string reason;  // empty: the line is read
  };
  // The first case is the control: the bank's own score is accepted. The second is off by 0.5. The
  // third has an unasked question with no answer and score 0, so only its number is wrong.
  const Case cases[] = {
      {{1, 1, AnswerEnd::Answer, 2, right}, ""},
      {{1, 1, AnswerEnd::Answer, 2, right + 0.5},
       "question 1: the score " + DecimalText(right + 0.5) +
           " is not what answer 1 of question 1 gives in work1.dan (" + DecimalText(right) + ")"},
      {{last, 0, AnswerEnd::Esc, 2, 0},
       "question 1: work1.dan does not ask question " + std::to_string(last) +
           ": it asks questions 1 to " + std::to_string(last - 1)},
  };
  const std::string journal = dir.Read("answers.jsonl");
  for (const auto& c : cases) {
    JournalEntry e;
    e.time = "2026-09-01T11:00:00+03:00";
    e.surname = "Петрова";
    e.group = "EL-12-99";
    e.test = 1;
    e.bank = "work1.dan";
    // The digest ties the line to the bank at hand; without it the bank cannot contradict the
    // line, as the end of the loop shows.
    e.bankSha256 = bank->sha256;
    e.questions = {c.first};
    for (int number = 2; number <= 5; ++number)
      e.questions.push_back({number, 0, AnswerEnd::Esc, 1, 0});
    // The other four questions score 0, so the first score alone, capped at 5, is the mark. A mark
    // that did not fit would have the line rejected for another reason than the one under test.
    e.mark = std::min(c.first.score, 5.0);
    dir.Write("answers.jsonl", journal + FormatJournalLine(e));
    const auto student = Examctl(dir, "results student Петрова");
    if (c.reason.empty()) {
      EXPECT_EQ(student.status, 0) << student.err;
      EXPECT_EQ(student.err, "");
      continue;
    }
    const std::string warning =
        "answers.jsonl:9: warning: not a journal line, skipped: " + c.reason + "\n";
    EXPECT_EQ(student.status, 1);
    EXPECT_EQ(student.err,
              warning + "examctl: error: no journal line of Петрова in answers.jsonl\n");
    // The analysis reads the same journal and must give this warning and nothing more.
    EXPECT_EQ(Examctl(dir, "results items").err, warning);
    // A line that names no version may have been made with another one.
    e.bankSha256.clear();
    dir.Write("answers.jsonl", journal + FormatJournalLine(e));
    EXPECT_EQ(Examctl(dir, "results student Петрова").status, 0) << c.reason;
  }
}

TEST(JournalCommandsTest, TheReportPageNeedsAnOutput) {
  TempDir dir;
  fixtures::WriteLab(dir);
  // Without -o the command line is incomplete (64). A results file or a journal that is named but
  // missing is a file error (2).
  EXPECT_EQ(Examctl(dir, "report").status, 64);
  EXPECT_EQ(Examctl(dir, "report missing.rez -o report.html").status, 2);
  EXPECT_EQ(Examctl(dir, "report --journal missing.jsonl -o report.html").status, 2);
  const auto made = Examctl(dir, "report -o report.html", "", "LC_ALL=C.UTF-8");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(Has(dir.Read("report.html"), "<h2>Test 1</h2>"));
}

}  // namespace
}  // namespace exam::admin

namespace exam::admin {
namespace {

// The report reads the journal beside the results file, as results items
// and results student do, and its header names the files it read.
TEST(JournalCommandsTest, TheReportFindsTheJournalBesideTheResults) {
  // The command runs in one directory and the results lie in another, so a journal looked for in
  // the current directory would not be found.
  TempDir lab, elsewhere;
  fixtures::WriteLab(lab);
  // Quoted for the shell, as the temporary path may hold characters it would split on.
  const std::string results = "'" + (lab / "student.rez").string() + "'";
  const auto made = Examctl(elsewhere, "report " + results + " -o report.html");
  EXPECT_EQ(made.status, 0) << made.err;
  const std::string page = elsewhere.Read("report.html");
  EXPECT_TRUE(Has(page, "<p class=\"source\">From: student.rez, answers.jsonl; made ")) << page;
  EXPECT_TRUE(Has(page, "<h3>Item analysis — work1.dan</h3>")) << page;
  // A server per lab: each results file with its journal.
  TempDir lab2;
  fixtures::WriteLab(lab2);
  // The page lists both results files first and then both journals, by file name without the
  // directory, so the names appear twice.
  const std::string both = results + " '" + (lab2 / "student.rez").string() + "'";
  ASSERT_EQ(Examctl(elsewhere, "report " + both + " -o report.html").status, 0);
  EXPECT_TRUE(Has(elsewhere.Read("report.html"),
                  "<p class=\"source\">From: student.rez, student.rez, answers.jsonl, "
                  "answers.jsonl; made "));

  // A journal that was not asked for by name may be missing: the report is still made, says so in
  // its header and leaves the item analysis out.
  std::filesystem::remove(lab / "answers.jsonl");
  ASSERT_EQ(Examctl(elsewhere, "report " + results + " -o report.html").status, 0);
  const std::string without = elsewhere.Read("report.html");
  EXPECT_TRUE(Has(without,
                  "<p class=\"source\">From: student.rez (no answer journal beside it, "
                  "so no item analysis); made "))
      << without;
  EXPECT_FALSE(Has(without, "Item analysis"));
  // One named that is not there is an error, as before.
  EXPECT_EQ(Examctl(elsewhere, "report " + results + " --journal answers.jsonl -o r.html").status,
            2);
}

}  // namespace
}  // namespace exam::admin
