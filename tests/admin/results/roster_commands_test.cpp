// results check, results grid and report --roster as a teacher runs them on
// a term of results: typed names held against the class list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;

using fixtures::Has;

struct Taken {
  std::string surname, group;  // UTF-8, as typed
  int test;
  float mark;
  std::string date;  // "mm-dd-yyyy", as the station writes it
};

// Makes the bytes of a results file in the order given, with names passed through Cp from the
// UTF-8 of the tests. That order matters: the expected messages name a record by its file and its
// line.
std::string Records(const std::vector<Taken>& taken) {
  std::string out;
  for (const auto& t : taken) {
    out += FormatResultRecord(Cp(t.surname), Cp(t.group), t.test, t.mark, t.date);
  }
  return out;
}

// A term in two labs: Иванов typed three ways (a typo, a Latin C in the
// group), a retake of test 3, and Котов who has not taken test 3.
void WriteTerm(const TempDir& dir) {
  // Both labs' files are called student.rez, so only the directory tells them apart in what the
  // commands print.
  std::filesystem::create_directories(dir.Path() / "lab1");
  std::filesystem::create_directories(dir.Path() / "lab2");
  dir.Write("lab1/student.rez", Records({
                                    {"ИВАНОВ", "ИС-21", 3, 4.5f, "09-01-2026"},
                                    {"СИДОРОВА", "ИС-21", 3, 3, "09-01-2026"},
                                    {"КОТОВ", "ИС-21", 1, 4, "09-01-2026"},
                                    {"ИВАНОВ", "ИС-21", 1, 5, "09-02-2026"},
                                    {"СИДОРОВА", "ИС-21", 1, 4, "09-02-2026"},
                                }));
  dir.Write("lab2/student.rez", Records({
                                    {"ИВАНВО", "ИС-21", 3, 2, "09-03-2026"},
                                    {"ИВАНОВ", "ИC-21", 3, 3.5f, "09-08-2026"},
                                }));
  dir.Write("class.csv",
            "\"First name\",\"Last name\",\"Email address\",\"Groups\"\r\n"
            "\"Пётр\",\"Иванов\",\"ivanov@school.example\",\"ИС-21\"\r\n"
            "\"Анна\",\"Сидорова\",\"sidorova@school.example\",\"ИС-21\"\r\n"
            "\"Игорь\",\"Котов\",\"kotov@school.example\",\"ИС-21\"\r\n");
}

TEST(ResultsCheckTest, TheTermAgainstTheClassList) {
  TempDir dir;
  WriteTerm(dir);
  const auto o = Examctl(dir, "results check lab1/student.rez lab2/student.rez --roster class.csv");
  // Findings end the command with 1 even though it ran well, and nothing goes to the error stream;
  // with nothing found it ends with 0.
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out,
            "Not on the class list:\n"
            "  lab2/student.rez:1: ИВАНВО ИС-21, test 3: 2 on 2026-09-03; did you mean Иванов "
            "Пётр ИС-21?\n"
            "\n"
            "Letters of another script:\n"
            "  lab2/student.rez:2: the group ИC-21 has Latin C among Cyrillic letters\n"
            "\n"
            "More than one result on one test:\n"
            "  Иванов Пётр ИС-21, test 3: 2 results: 4.5 on 2026-09-01 (lab1/student.rez:1); "
            "3.5 on 2026-09-08 (lab2/student.rez:2)\n"
            "\n"
            "No result yet:\n"
            "  class.csv:4: Котов Игорь ИС-21 has no result for test 3\n");

  // Every student of the list has a result for test 1 in this file, and --test 1 keeps Котов's
  // missing test 3 out of it.
  const auto one = Examctl(dir, "results check lab1/student.rez --roster class.csv --test 1");
  EXPECT_EQ(one.status, 0) << one.out;
  EXPECT_EQ(one.out, "Nothing to look at.\n");
}

TEST(ResultsCheckTest, WithoutAClassListTheFilesAlone) {
  TempDir dir;
  WriteTerm(dir);
  const auto o = Examctl(dir, "results check lab1/student.rez lab2/student.rez");
  EXPECT_EQ(o.status, 1);
  // With no list to hold names against, the surnames of one group are compared with each other;
  // ИВАНОВ and ИВАНВО differ by two swapped letters.
  EXPECT_TRUE(Has(o.out,
                  "Surnames nearly alike in one group:\n  lab1/student.rez:1, "
                  "lab2/student.rez:1: ИВАНОВ and ИВАНВО in ИС-21: one student typed "
                  "two ways?\n"))
      << o.out;
  // The second result is the one typed with a Latin C, so the two spellings of the group count as
  // one here too.
  EXPECT_TRUE(Has(o.out, "  ИВАНОВ ИС-21, test 3: 2 results: 4.5 on 2026-09-01")) << o.out;
  // Who is missing can only be told from a class list.
  EXPECT_FALSE(Has(o.out, "No result yet")) << o.out;
}

TEST(ResultsCheckTest, RecordsAndJournalLinesWithoutEachOther) {
  TempDir dir;
  dir.Write("student.rez", Records({{"ИВАНОВ", "ИС-21", 3, 4.5f, "09-01-2026"},
                                    {"ПЕТРОВ", "ИС-21", 3, 4, "09-01-2026"}}));
  // Every line has the same group, test and day as the records above, so whether it finds its
  // record depends on the surname, the mark and the state alone.
  auto line = [](const std::string& surname, double mark,
                 RecordState record = RecordState::Written) {
    JournalEntry e;
    e.time = "2026-09-01T10:02:15+03:00";
    e.surname = surname;
    e.group = "ИС-21";
    e.test = 3;
    e.bank = "work3.dan";
    e.mark = mark;
    e.record = record;
    // Scores that add up to the mark, as a station's do.
    for (int q = 1; q <= kTestQuestions; ++q) {
      e.questions.push_back({q, 1, {}, 2.5, mark / kTestQuestions});
    }
    return FormatJournalLine(e);
  };
  // Петров's record is there, but the journal says the station could not
  // write it: that record is another one, and his line still lacks its own.
  dir.Write("answers.jsonl", line("ИВАНОВ", 4.5) + line("СИДОРОВА", 3) +
                                 line("ПЕТРОВ", 4, RecordState::NotWritten) +
                                 line("КОТОВ", 5, RecordState::Unconfirmed));
  // No results file is named, so the journal is held against student.rez in the directory.
  const auto o = Examctl(dir, "results check --journal answers.jsonl");
  EXPECT_EQ(o.status, 1) << o.err;
  // Петров's record agrees with his line in name, group, test and mark, yet the two are not paired
  // because the line says its record was not written. Both are therefore reported, each in its own
  // list.
  EXPECT_TRUE(Has(o.out,
                  "Records without their journal line:\n  student.rez:2: ПЕТРОВ ИС-21, "
                  "test 3: 4 on 2026-09-01\n"))
      << o.out;
  // The ending depends on the state in the journal: a line marked as written gets none, the other
  // two say what the station met when writing.
  EXPECT_TRUE(Has(o.out,
                  "Journal lines without their record:\n  answers.jsonl:2: СИДОРОВА "
                  "ИС-21, test 3: 3 at 2026-09-01T10:02:15+03:00\n"
                  "  answers.jsonl:3: ПЕТРОВ ИС-21, test 3: 4 at 2026-09-01T10:02:15+03:00; "
                  "the station could not write it to student.rez\n"
                  "  answers.jsonl:4: КОТОВ ИС-21, test 3: 5 at 2026-09-01T10:02:15+03:00; "
                  "the disk did not confirm its record\n"))
      << o.out;
  // His record and his line pair up, so neither list may name him.
  EXPECT_FALSE(Has(o.out, "ИВАНОВ")) << o.out;
}

TEST(ResultsGridTest, StudentsDownTestsAcross) {
  TempDir dir;
  WriteTerm(dir);
  const std::string files = "lab1/student.rez lab2/student.rez";
  // With no --attempt the best mark counts: of Иванов's 4.5 and 3.5 for test 3 the grid shows 4.5.
  const auto best = Examctl(dir, "results grid " + files + " --roster class.csv");
  EXPECT_EQ(best.status, 0) << best.err;
  // Students stand in the order of the class list, not of the alphabet, so Котов comes last. The
  // result of ИВАНВО gets a row below, where it can't pass for a listed student's.
  EXPECT_EQ(best.out,
            "Surname   First name  Group  Test 1  Test 3\n"
            "Иванов    Пётр        ИС-21       5     4.5\n"
            "Сидорова  Анна        ИС-21       4       3\n"
            "Котов     Игорь       ИС-21       4\n"
            "\n"
            "Not on the class list:\n"
            "ИВАНВО                ИС-21               2\n");
  const auto last = Examctl(dir, "results grid " + files +
                                     " --roster class.csv --attempt last --csv "
                                     "--delimiter ';' --test 3");
  // The last attempt gives Иванов 3.5, written with a decimal comma as the delimiter is a
  // semicolon. The CSV also carries the e-mail column, which the text table leaves out, and
  // Котов's missing mark is an empty field.
  EXPECT_EQ(last.out,
            "\xEF\xBB\xBFSurname;First name;Group;Email address;Test 3\r\n"
            "Иванов;Пётр;ИС-21;ivanov@school.example;3,5\r\n"
            "Сидорова;Анна;ИС-21;sidorova@school.example;3\r\n"
            "Котов;Игорь;ИС-21;kotov@school.example;\r\n"
            "\r\n"
            "Not on the class list\r\n"
            "ИВАНВО;;ИС-21;;2\r\n");
  const auto first = Examctl(dir, "results grid " + files + " --attempt first --test 3");
  // Without a class list the rows come from the records, in alphabetical order and with the names
  // as typed, so ИВАНВО stands as a student of its own. The first attempt gives ИВАНОВ 4.5.
  EXPECT_EQ(first.out,
            "Surname   Group  Test 3\n"
            "ИВАНВО    ИС-21       2\n"
            "ИВАНОВ    ИС-21     4.5\n"
            "СИДОРОВА  ИС-21       3\n");
  const auto nobody = Examctl(dir, "results grid lab1/student.rez --roster class.csv --test 7");
  // A test asked for by number gets its column even when nobody took it. The empty cells leave no
  // blanks at the end of a line.
  EXPECT_TRUE(Has(nobody.out, "Surname   First name  Group  Test 7\nИванов    Пётр        ИС-21\n"))
      << nobody.out;
  EXPECT_EQ(Examctl(dir, "results grid " + files + " --roster class.csv --xlsx grid.xlsx").status,
            0);
  // An xlsx file is a ZIP archive, and those begin with the letters PK.
  EXPECT_TRUE(dir.Read("grid.xlsx").starts_with("PK"));
  // An unknown value for --attempt is a mistake in the command line and ends with 64.
  EXPECT_EQ(Examctl(dir, "results grid --attempt worst").status, 64);
}

TEST(ResultsGridTest, AClassListThatCannotBeUsed) {
  TempDir dir;
  WriteTerm(dir);
  dir.Write("names.csv", "Name;Class\nИванов;ИС-21\n");
  const auto o = Examctl(dir, "results grid lab1/student.rez --roster names.csv");
  EXPECT_EQ(o.status, 1);
  // No part of a grid is printed when the list is refused, so output sent on to a file can't be
  // taken for a result.
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(Has(o.err, "names.csv:1: error: the class list needs a surname column")) << o.err;
  // The message repeats the columns it did find, which shows the teacher which heading to change.
  EXPECT_TRUE(Has(o.err, "its columns are: 'Name', 'Class'")) << o.err;
  // A list that can't be opened ends with 2, unlike one that was read but has no surname column,
  // which ends with 1.
  EXPECT_EQ(Examctl(dir, "results check lab1/student.rez --roster none.csv").status, 2);
}

TEST(ResultsGridTest, ControlCharactersOfTheListNeverReachTheTerminal) {
  TempDir dir;
  WriteTerm(dir);
  // ESC [2J clears a terminal's screen and 07 rings its bell; a name from the list holding them
  // would act on the teacher's window if printed as it is.
  dir.Write("class.csv",
            "Фамилия;Имя;Группа\nИванов;\x1B[2J\x07Пётр;ИС-21\nКотов\x1B;Игорь;ИС-21\n");
  const auto grid = Examctl(dir, "results grid lab1/student.rez --roster class.csv");
  EXPECT_EQ(grid.status, 0) << grid.err;
  // ESC is shown as ← and the bell as •, one visible character for each, so the columns still line
  // up: the nine characters of this name are padded to the twelve places of its column.
  EXPECT_TRUE(Has(grid.out, "Иванов    ←[2J•Пётр   ИС-21")) << grid.out;
  const auto check = Examctl(dir, "results check lab1/student.rez --roster class.csv");
  EXPECT_TRUE(Has(check.out, "Котов← Игорь ИС-21")) << check.out;
  // Both streams of both commands are searched, since a name may turn up in a message as well as
  // in the table.
  for (const auto& text : {grid.out, grid.err, check.out, check.err}) {
    EXPECT_EQ(text.find_first_of("\x1B\x07"), std::string::npos) << text;
  }
}

TEST(RosterReportTest, TheGradebookOnThePageAndSeveralFiles) {
  TempDir dir;
  WriteTerm(dir);
  const auto made =
      Examctl(dir, "report lab1/student.rez lab2/student.rez --roster class.csv -o report.html");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page, "<h2>Gradebook</h2>")) << page;
  // Котов has 4.00 for test 1 and a dash for test 3, which his group took. The empty cell at the
  // end is the one for notes.
  EXPECT_TRUE(Has(page,
                  "<tr><td>Котов</td><td>Игорь</td><td class=\"n\">4.00</td><td "
                  "class=\"none\">—</td><td></td></tr>"))
      << page;
  EXPECT_TRUE(Has(page, "<h3>Not on the class list</h3>")) << page;
  // The page names files without their directories, so the two labs' files read the same.
  EXPECT_TRUE(Has(page, "From: student.rez, student.rez, class.csv")) << page;

  const auto both = Examctl(dir, "results lab1/student.rez lab2/student.rez --test 3");
  EXPECT_EQ(both.status, 0);
  // Several files make one table: this row comes from the second lab and the next one from the
  // first.
  EXPECT_TRUE(Has(both.out, "ИВАНВО    ИС-21     2     3  2026-09-03")) << both.out;
  EXPECT_TRUE(Has(both.out, "СИДОРОВА  ИС-21     3     3  2026-09-01")) << both.out;
}

// Beside each name what results check finds about it: the retake and
// the Latin C of Иванов's records, the student ИВАНВО was likely meant
// for, and Cyrillic letters in a Latin surname on the class list.
TEST(RosterReportTest, WhatResultsCheckFindsStandsBesideTheNames) {
  TempDir dir;
  WriteTerm(dir);
  dir.Write("class.csv",
            dir.Read("class.csv") + "\"Ann\",\"Smithа\",\"smith@school.example\",\"ИС-21\"\r\n");
  ASSERT_EQ(
      Examctl(dir, "report lab1/student.rez lab2/student.rez --roster class.csv -o report.html")
          .status,
      0);
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page, "<th class=\"n\">Test 3</th><th>Notes</th></tr>")) << page;
  // One student can have several notes, each an item of the list in the last cell: here the letter
  // in the group first, then the retake. The 4.50 is the better of the two attempts.
  EXPECT_TRUE(Has(page,
                  "<tr><td>Иванов</td><td>Пётр</td><td class=\"n\">5.00</td><td "
                  "class=\"n\">4.50</td><td><ul class=\"flags\"><li>lab2/student.rez:2: the "
                  "group ИC-21 has Latin C among Cyrillic letters</li><li>test 3: 2 results: 4.5 "
                  "on 2026-09-01 (lab1/student.rez:1); 3.5 on 2026-09-08 "
                  "(lab2/student.rez:2)</li></ul></td></tr>"))
      << page;
  // A student with nothing to note still gets the cell, empty, so the row keeps as many cells as
  // the header.
  EXPECT_TRUE(Has(page,
                  "<tr><td>Сидорова</td><td>Анна</td><td class=\"n\">4.00</td><td "
                  "class=\"n\">3.00</td><td></td></tr>"))
      << page;
  // Here the finding is about the class list itself, so it points to class.csv and not to a
  // results file. Both tests are dashes, as her group took them and she has no result.
  EXPECT_TRUE(Has(page,
                  "<tr><td>Smithа</td><td>Ann</td><td class=\"none\">—</td><td "
                  "class=\"none\">—</td><td><ul class=\"flags\"><li>class.csv:5: the surname "
                  "Smithа has Cyrillic а among Latin letters</li></ul></td></tr>"))
      << page;
  // The row of a name not on the list has an empty cell for test 1, not a dash: nobody knows that
  // this student was due to take it.
  EXPECT_TRUE(Has(page,
                  "<tr><td>ИВАНВО</td><td>ИС-21</td><td></td><td class=\"n\">2.00</td><td><ul "
                  "class=\"flags\"><li>did you mean Иванов Пётр ИС-21?</li></ul></td></tr>"))
      << page;
}

// A record two students of the list could have made is never given to
// either: its row says who they are.
TEST(RosterReportTest, ARecordOfTwoStudentsSaysWhoTheyAre) {
  TempDir dir;
  dir.Write("student.rez", Records({{"КОТОВ", "ИС-21", 1, 4, "09-01-2026"}}));
  dir.Write("class.csv", "Фамилия;Имя;Группа\nКотов;Игорь;ИС-21\nКотов;Олег;ИС-21\n");
  ASSERT_EQ(Examctl(dir, "report --roster class.csv -o report.html").status, 0);
  // Both students called Котов are in ИС-21, so surname and group can't decide between them. The
  // row keeps the name as typed, and the note gives the first names with their lines in the list,
  // 2 and 3 after the header.
  EXPECT_TRUE(Has(dir.Read("report.html"),
                  "<tr><td>КОТОВ</td><td>ИС-21</td><td class=\"n\">4.00</td><td><ul "
                  "class=\"flags\"><li>the class list has Котов Игорь (line 2), Котов Олег (line "
                  "3)</li></ul></td></tr>"))
      << dir.Read("report.html");
}

// Test 3 was taken by ИС-21 only: ПИ-22's cells of it are blank, not
// marked as missing, while Котов of ИС-21 has no result for it.
TEST(RosterReportTest, MissingOnlyWhereTheGroupTookTheTest) {
  TempDir dir;
  dir.Write("student.rez", Records({
                               {"ИВАНОВ", "ИС-21", 3, 4.5f, "09-01-2026"},
                               {"КОТОВ", "ИС-21", 1, 4, "09-01-2026"},
                               {"ЖУКОВ", "ПИ-22", 1, 3, "09-02-2026"},
                           }));
  dir.Write("class.csv", "Фамилия;Группа\nИванов;ИС-21\nКотов;ИС-21\nЖуков;ПИ-22\nЛосев;ПИ-22\n");
  ASSERT_EQ(Examctl(dir, "report --roster class.csv -o report.html").status, 0);
  const std::string page = dir.Read("report.html");
  // The dash stands for a result that is due and missing; a plain empty cell says nothing is due.
  const std::string none = "<td class=\"none\">—</td>";
  // Test 1 is due from Иванов because Котов of the same group took it. These rows end right after
  // the marks: with nothing to note on the whole page there is no column for notes.
  EXPECT_TRUE(Has(page, "<tr><td>Иванов</td>" + none + "<td class=\"n\">4.50</td></tr>")) << page;
  EXPECT_TRUE(Has(page, "<tr><td>Котов</td><td class=\"n\">4.00</td>" + none + "</tr>")) << page;
  EXPECT_TRUE(Has(page, "<tr><td>Жуков</td><td class=\"n\">3.00</td><td></td></tr>")) << page;
  // Лосев has no results at all, yet only test 1 is missing: Жуков of his group took it, and
  // nobody in ПИ-22 took test 3.
  EXPECT_TRUE(Has(page, "<tr><td>Лосев</td>" + none + "<td></td></tr>")) << page;
}

// A right-to-left override typed into a name would make "ИВАНОВ" of
// "ВОНАВИ" on the page; every text from a file is shown as on the terminal.
TEST(RosterReportTest, ControlCharactersOfTheListNeverReachThePage) {
  TempDir dir;
  WriteTerm(dir);
  // Puts a control character into each column of the list: an override in a surname, ESC in a
  // first name and another override inside a group.
  dir.Write("class.csv",
            "Фамилия;Имя;Группа\n\u202EвонавИ;Пётр;ИС-21\n"
            "Иванов;Пётр;ИС-21\nКотов;\x1B[2JИгорь;ИС\u202D-21\n");
  const auto made = Examctl(dir, "report lab1/student.rez --roster class.csv -o report.html");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string page = dir.Read("report.html");
  // The override is spelled out as <U+202E>, and its angle brackets are escaped in turn, or a
  // browser would read them as a tag and show nothing.
  EXPECT_TRUE(Has(page, "<tr><td>&lt;U+202E&gt;вонавИ</td><td>Пётр</td>")) << page;
  // ESC becomes the same visible arrow that the grid prints on the terminal.
  EXPECT_TRUE(Has(page, "<td>←[2JИгорь</td>")) << page;
  EXPECT_TRUE(Has(page, "ИС&lt;U+202D&gt;-21")) << page;
  // Searches the whole page, since the names may also appear outside the rows checked above, in
  // notes for example.
  for (const std::string bad : {"\u202E", "\u202D", "\x1B"}) {
    EXPECT_EQ(page.find(bad), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace exam::admin
