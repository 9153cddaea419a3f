// One study group typed four ways at the stations (ИС-21, ис 21, ис21 and
// ИC-21 with a Latin C) is one group in the summary, the report and every
// --group filter; the class list's spelling is the one shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/journal/journal_reader.h"
#include "admin/report/report_page.h"
#include "admin/results/record_summary.h"
#include "admin/results/record_table.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;
using fixtures::Has;

constexpr const char* kSpellings[] = {"ИС-21", "ис 21", "ис21", "ИC-21"};

// Five students of ИС-21 on test 3, its spellings as typed (ИС-21 twice),
// and one of ПИ-22.
void WriteResults(const TempDir& dir) {
  std::string records;
  const std::vector<std::pair<std::string, std::string>> typed = {
      {"АРТЁМОВ", "ИС-21"}, {"БЕЛОВА", "ис 21"}, {"ВОЛКОВ", "ис21"},
      {"ГУСЕВА", "ИC-21"},  {"ДЁМИН", "ИС-21"},  {"ЖУКОВ", "ПИ-22"},
  };
  for (const auto& [surname, group] : typed) {
    records += FormatResultRecord(Cp(surname), Cp(group), 3, 4, "09-01-2026");
  }
  dir.Write("student.rez", records);
}

TEST(GroupSpellingsTest, OneGroupInTheSummary) {
  TempDir dir;
  WriteResults(dir);
  const auto summary = Examctl(dir, "results --summary");
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_TRUE(Has(summary.out, "Test 3, group ИС-21: 5 results, mean 4.00")) << summary.out;
  EXPECT_TRUE(Has(summary.out, "Test 3, group ПИ-22: 1 result")) << summary.out;
  for (const char* other : {"ис 21", "ис21", "ИC-21"}) {
    EXPECT_FALSE(Has(summary.out, other)) << other << "\n" << summary.out;
  }
}

TEST(GroupSpellingsTest, EverySpellingPicksTheWholeGroup) {
  TempDir dir;
  WriteResults(dir);
  for (const char* spelling : kSpellings) {
    const std::string group = std::string(" --group '") + spelling + "'";
    const auto table = Examctl(dir, "results" + group);
    EXPECT_EQ(table.status, 0) << table.err;
    for (const char* surname : {"АРТЁМОВ", "БЕЛОВА", "ВОЛКОВ", "ГУСЕВА", "ДЁМИН"}) {
      EXPECT_TRUE(Has(table.out, surname)) << spelling << ": " << surname << "\n" << table.out;
    }
    EXPECT_FALSE(Has(table.out, "ЖУКОВ")) << spelling;
    const auto grid = Examctl(dir, "results grid" + group);
    EXPECT_EQ(std::count(grid.out.begin(), grid.out.end(), '\n'), 6) << spelling << grid.out;
    const auto check = Examctl(dir, "results check" + group);
    EXPECT_TRUE(Has(check.out, "the group ИC-21 has Latin C")) << spelling << check.out;
  }
  // Journal lines are picked out alike.
  JournalFilter filter;
  filter.group = "ис 21";
  const JournalSelection selection(filter);
  for (const char* spelling : kSpellings) {
    JournalEntry e;
    e.group = spelling;
    EXPECT_TRUE(selection.Matches(e)) << spelling;
  }
  JournalEntry other;
  other.group = "ИС-22";
  EXPECT_FALSE(selection.Matches(other));
}

TEST(GroupSpellingsTest, OneGroupInTheReportAsTheClassListSpellsIt) {
  TempDir dir;
  WriteResults(dir);
  ASSERT_EQ(Examctl(dir, "report -o report.html").status, 0);
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page, "<tr><td>ИС-21</td><td class=\"n\">5</td>")) << page;
  EXPECT_TRUE(Has(page, "<tr><td>ГУСЕВА</td><td>ИС-21</td>")) << page;
  for (const char* other : {"ис 21", "ис21", "ИC-21"}) {
    EXPECT_FALSE(Has(page, other)) << other;
  }

  // The class list writes it "ИС 21": so does the page, in the per-test
  // tables and over the gradebook.
  dir.Write("class.csv",
            "Фамилия;Группа\nАртёмов;ИС 21\nБелова;ИС 21\nВолков;ИС 21\nГусева;ИС 21\n"
            "Дёмин;ИС 21\nЖуков;ПИ-22\n");
  const auto made = Examctl(dir, "report --roster class.csv -o report.html");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string listed = dir.Read("report.html");
  EXPECT_TRUE(Has(listed, "<tr><td>ИС 21</td><td class=\"n\">5</td>")) << listed;
  EXPECT_TRUE(Has(listed, "<tr><td>ГУСЕВА</td><td>ИС 21</td>")) << listed;
  EXPECT_TRUE(Has(listed, "<h3>Group ИС 21</h3>")) << listed;
  EXPECT_FALSE(Has(listed, "<td>ИС-21</td>")) << listed;
  EXPECT_FALSE(Has(listed, "Not on the class list")) << listed;
}

// Folded keys spell Т and Р with Latin letters; groups are still listed
// as their names read: ГР-2, ис 21, ТБ-1.
TEST(GroupSpellingsTest, GroupsListedAsTheirNamesRead) {
  const auto entry = [](std::string surname, std::string group) {
    return ResultEntry{std::move(surname), std::move(group), 4, 3, 2026, 9, 1, 1};
  };
  const std::vector<ResultEntry> entries = {entry("А", "ТБ-1"), entry("Б", "ис 21"),
                                            entry("В", "ГР-2")};
  const std::string summary = ResultsSummary(entries);
  const std::size_t gr = summary.find("group ГР-2"), is = summary.find("group ис 21"),
                    tb = summary.find("group ТБ-1");
  EXPECT_LT(gr, is) << summary;
  EXPECT_LT(is, tb) << summary;
  EXPECT_NE(tb, std::string::npos) << summary;

  ReportInput input;
  input.results = entries;
  const std::string page = ReportPage(input, EnglishReportTexts());
  const std::size_t rowGr = page.find("<tr><td>ГР-2</td>"), rowTb = page.find("<tr><td>ТБ-1</td>");
  EXPECT_LT(rowGr, rowTb) << page;
  const std::size_t studentB = page.find("<tr><td>Б</td>"), studentA = page.find("<tr><td>А</td>");
  EXPECT_LT(page.find("<tr><td>В</td>"), studentB) << page;
  EXPECT_LT(studentB, studentA) << page;
  EXPECT_NE(studentA, std::string::npos) << page;
}

}  // namespace
}  // namespace exam::admin
