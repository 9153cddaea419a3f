// examctl's commands on the answer journal: results items, results student
// and report, as a teacher runs them in the lab's directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;

// Checks the commands that read the answer journal by their exit status, their two output streams
// and the files they leave in the lab's directory. Each test fills a new TempDir with WriteLab and
// only then damages or rewrites files, since the expected counts and line numbers rest on that
// starting state. Has matches parts of a text, so wording around the matched part may change
// freely. The statuses keep their meaning throughout: 64 for a command line that is incomplete or
// contradicts itself, 2 for a file that cannot be read or written, 1 for a student not found.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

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

  // Both filters apply together: the group leaves two of the four attempts at test 2, and test 1
  // loses its heading altogether.
  const auto onlyTwo = Examctl(dir, "results items --test 2 --group el-12-99");
  EXPECT_FALSE(Has(onlyTwo.out, "Test 1")) << onlyTwo.out;
  EXPECT_TRUE(Has(onlyTwo.out, "2 tests taken")) << onlyTwo.out;

  // The semicolon is quoted as a teacher would type it in a shell, where a bare one ends the
  // command.
  const auto csv = Examctl(dir, "results items --csv --delimiter ';' --bank work1.dan");
  EXPECT_EQ(csv.status, 0) << csv.err;
  // The three bytes are the UTF-8 byte order mark, which must stand before the header with nothing
  // ahead of it. The escape \xBF ends where it does because T is no hex digit; a header starting
  // with A to F would need a literal of its own.
  EXPECT_TRUE(csv.out.starts_with("\xEF\xBB\xBFTest;Bank;SHA-256;Question;Text;")) << csv.out;
  EXPECT_FALSE(Has(csv.out, "work2.dan")) << "--bank keeps to that bank's tests";

  const auto xlsx = Examctl(dir, "results items --xlsx items.xlsx");
  EXPECT_EQ(xlsx.status, 0) << xlsx.err;
  EXPECT_EQ(xlsx.out, "");
  EXPECT_TRUE(dir.Read("items.xlsx").starts_with("PK\x03\x04")) << "a zip archive";
  // A dash as the file name sends the workbook to standard output, so the zip signature is
  // expected there.
  EXPECT_TRUE(Examctl(dir, "results items --xlsx -").out.starts_with("PK\x03\x04"));
  EXPECT_EQ(Examctl(dir, "results items --xlsx a.xlsx --csv").status, 64);
  EXPECT_EQ(Examctl(dir, "results items --xlsx /no/such/dir/a.xlsx").status, 2);
}

TEST(JournalCommandsTest, ItemsReportDamagedLinesAndChangedBanks) {
  TempDir dir;
  fixtures::WriteLab(dir);
  // The fixture's journal has eight lines, so the broken one added here is the ninth, the number
  // the warning gives.
  dir.Write("answers.jsonl", dir.Read("answers.jsonl") + "{\"time\":\n");
  // The bank is rebuilt after the tests: its scores no longer apply.
  dir.Write("work2.dan", dir.Read("work1.dan"));
  // Neither fault stops the command: the status stays 0, and a test whose bank has changed falls
  // back to the scores kept in the journal.
  const auto items = Examctl(dir, "results items");
  EXPECT_EQ(items.status, 0);
  EXPECT_TRUE(Has(items.err, "answers.jsonl:9: warning: not a journal line, skipped")) << items.err;
  EXPECT_TRUE(Has(items.err, "work2.dan is not the version the journal lines")) << items.err;
  EXPECT_TRUE(Has(items.out, "answer scores from the journal")) << items.out;
  EXPECT_EQ(Examctl(dir, "results items missing.jsonl").status, 2);
  EXPECT_EQ(Examctl(dir, "results items --bank missing.dan").status, 2);
}

TEST(JournalCommandsTest, AStudentsAnswersWithTheTexts) {
  TempDir dir;
  fixtures::WriteLab(dir);
  // Cyrillic in either case, as a teacher may type it.
  const auto student = Examctl(dir, "results student 'СИДОРОВ'");
  EXPECT_EQ(student.status, 0) << student.err;
  EXPECT_TRUE(Has(student.out, "Сидоров, group EL-12-98: test 1 (work1.dan)")) << student.out;
  // The number before the dot is the place in the student's own test, the other is the question's
  // number in the bank: Сидоров got question 3 first and question 4 second.
  EXPECT_TRUE(Has(student.out, "2. Question 4: no answer (the time ran out, 40.0 s)"))
      << student.out;
  EXPECT_TRUE(Has(student.out, "> chosen   * right answer")) << student.out;

  const auto wrongGroup = Examctl(dir, "results student smith --group el-12-98");
  EXPECT_EQ(wrongGroup.status, 1);
  EXPECT_TRUE(Has(wrongGroup.err, "no journal line of smith in group el-12-98")) << wrongGroup.err;
  // The right group finds the journal's SMITH though typed in small letters, so the status 1 above
  // comes from the group alone.
  EXPECT_EQ(Examctl(dir, "results student smith --group el-12-99").status, 0);
  EXPECT_EQ(Examctl(dir, "results student").status, 64);
}

// Lines of records the station could not write, or not surely: Иванова's
// (the first line) not written, Сидоров's and SMITH's (the second and
// fourth) unconfirmed; the other lines, without the field, written.
void MarkRecords(const TempDir& dir) {
  std::string journal = dir.Read("answers.jsonl");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < journal.size();) {
    // The count end + 1 - at keeps each newline with its line, so joining the lines later gives
    // the journal back. This relies on the journal ending in a newline.
    const std::size_t end = journal.find('\n', at);
    lines.push_back(journal.substr(at, end + 1 - at));
    at = end + 1;
  }
  const auto mark = [&lines](std::size_t k, const std::string& state) {
    // The field goes in just before the "questions" key and brings its own comma, which keeps the
    // line valid JSON. A line without that key would make insert throw.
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
  // The three marked lines are all of test 1: one not written and two unconfirmed, out of four.
  EXPECT_TRUE(Has(items.out,
                  "4 tests taken (1 mark not written to student.rez, 2 marks not confirmed by "
                  "the disk); answer scores from the bank"))
      << items.out;
  // Test 2's lines are all of records written: its heading is as before.
  EXPECT_TRUE(Has(items.out, "4 tests taken; answer scores from the bank")) << items.out;

  const auto notWritten = Examctl(dir, "results student Иванова");
  EXPECT_EQ(notWritten.status, 0) << notWritten.err;
  // The second match runs from the line break to question 1, which fixes the notice's place
  // between the heading and the answers.
  EXPECT_TRUE(Has(notWritten.out, "test 1 (work1.dan), 2026-09-01T10:03:00+03:00, mark ") &&
              Has(notWritten.out,
                  "\n  The station could not write this mark to student.rez.\n  1. Question 1:"))
      << notWritten.out;
  const auto unconfirmed = Examctl(dir, "results student Сидоров");
  EXPECT_TRUE(Has(unconfirmed.out,
                  "\n  The station wrote this mark to student.rez, but the disk did not confirm "
                  "it.\n  1. Question 3:"))
      << unconfirmed.out;
  // Попова's line has no record field, which counts as written, so no notice appears.
  const auto written = Examctl(dir, "results student Попова");
  EXPECT_FALSE(Has(written.out, "The station")) << written.out;

  const auto report =
      Examctl(dir, "report --journal answers.jsonl -o report.html", "", "LC_ALL=C.UTF-8");
  EXPECT_EQ(report.status, 0) << report.err;
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page,
                  "Marks the station could not write to student.rez (missing from the results "
                  "above): 1. Marks written to student.rez without the disk confirming them: 2."))
      << page;
}

TEST(JournalCommandsTest, TheReportPageNeedsAnOutput) {
  TempDir dir;
  fixtures::WriteLab(dir);
  EXPECT_EQ(Examctl(dir, "report").status, 64);
  EXPECT_EQ(Examctl(dir, "report missing.rez -o report.html").status, 2);
  EXPECT_EQ(Examctl(dir, "report --journal missing.jsonl -o report.html").status, 2);
  // With no results file named, the command finds the lab's own in the directory.
  const auto made = Examctl(dir, "report -o report.html", "", "LC_ALL=C.UTF-8");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_TRUE(Has(dir.Read("report.html"), "<h2>Test 1</h2>"));
}

}  // namespace
}  // namespace exam::admin
