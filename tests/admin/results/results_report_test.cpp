/*
 * Builds result entries in memory and checks each form they are shown in: CSV, text table, summary
 * and the HTML report page. No results files are read and no command is run; Entry makes the
 * lists, and each test passes its own to the functions under test. The filter runs before the
 * table, which prints just the entries it is given. Several tests turn on how groups are compared,
 * since that decides what is filtered in and what is counted together.
 */
#include <gtest/gtest.h>

#include "admin/report/report_page.h"
#include "admin/results/record_summary.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

// Every entry gets the same date, 1 September 2026, so the expected rows differ only in what a
// test is about.
ResultEntry Entry(std::string surname, std::string group, float mark, int test) {
  return ResultEntry{std::move(surname), std::move(group), mark, test, 2026, 9, 1, 1};
}

TEST(ResultsReportTest, CsvIsRfc4180WithFormulasMadeInert) {
  const std::vector<ResultEntry> entries = {
      Entry("Иванов", "EL-12-99", 4.5f, 3),
      Entry("=HYPERLINK(\"x\")", "+1", 0.75f, 1),
      Entry("-2+3", "@SUM(A1)", -0.5f, 12),
      Entry("a,b", "\tT", 5, 2),
  };
  // A surname or group starting with =, +, -, @ or a tab gets an apostrophe in front and is
  // quoted, so a spreadsheet takes it as text. The mark -0.5 is a number and stays bare.
  EXPECT_EQ(ResultsCsv(entries, CsvOptions{}),
            "\xEF\xBB\xBF"
            "Surname,Group,Mark,Test,Date\r\n"
            "Иванов,EL-12-99,4.5,3,2026-09-01\r\n"
            "\"'=HYPERLINK(\"\"x\"\")\",\"'+1\",0.75,1,2026-09-01\r\n"
            "\"'-2+3\",\"'@SUM(A1)\",-0.5,12,2026-09-01\r\n"
            "\"a,b\",\"'\tT\",5,2,2026-09-01\r\n");
  // Quoting follows the delimiter: "a;b" now needs it. The mark gets a decimal comma, which needs
  // no quotes as the comma no longer parts fields.
  EXPECT_EQ(ResultsCsv({Entry("a;b", "G", 4.5f, 3)}, CsvOptions{';'}),
            "\xEF\xBB\xBF"
            "Surname;Group;Mark;Test;Date\r\n"
            "\"a;b\";G;4,5;3;2026-09-01\r\n");
}

TEST(ResultsReportTest, TableAndFilter) {
  const std::vector<ResultEntry> entries = {
      Entry("Иванов", "el-1", 4.5f, 3),
      Entry("Пётр", "EL-1", 0.125f, 3),
      Entry("Сидоров", "EL-1", 5, 4),
      Entry("Смирнова", "ГР-2", 2, 3),
  };
  ResultsFilter filter;
  filter.test = 3;
  filter.group = "el-1";
  // An entry must meet both conditions: Сидоров falls out by the test, Смирнова by the group.
  const auto some = Filtered(entries, filter);
  ASSERT_EQ(some.size(), 2u);
  EXPECT_EQ(ResultsTable(some),
            "Surname  Group   Mark  Test  Date\n"
            "Иванов   el-1     4.5     3  2026-09-01\n"
            "Пётр     EL-1   0.125     3  2026-09-01\n");
}

TEST(ResultsReportTest, GroupsMatchInEitherCaseLatinAndCyrillic) {
  const std::vector<ResultEntry> entries = {
      Entry("А", "ивт-21", 4, 3), Entry("Б", "ИВТ-21", 3, 3), Entry("В", "ИвТ-21ё", 5, 3),
      Entry("Г", "ИВТ-22", 2, 3), Entry("Д", "EL-1", 1, 3),
  };
  struct Case {
    std::string group;
    std::vector<std::string> surnames;
  };
  const Case cases[] = {
      {"ИВТ-21", {"А", "Б"}},
      {"ивт-21", {"А", "Б"}},
      {"ивт-21Ё", {"В"}},
      {"el-1", {"Д"}},
  };
  // Case is ignored but the whole name must match: "ИВТ-21" does not take in "ИвТ-21ё". The Ё case
  // matters because that letter lies outside the А to Я range in Unicode.
  for (const auto& c : cases) {
    ResultsFilter filter;
    filter.group = c.group;
    std::vector<std::string> surnames;
    for (const auto& e : Filtered(entries, filter)) surnames.push_back(e.surname);
    EXPECT_EQ(surnames, c.surnames) << c.group;
  }
}

TEST(ResultsReportTest, SummaryPerTestAndGroup) {
  const std::vector<ResultEntry> entries = {
      Entry("A", "G1", 5, 3),  Entry("B", "G1", 4.5f, 3), Entry("C", "G2", 1, 3),
      Entry("D", "G2", -1, 3), Entry("E", "G1", 3, 4),
  };
  const MarkStatistics s = StatisticsOf(entries);
  EXPECT_EQ(s.count, 5);
  EXPECT_DOUBLE_EQ(s.mean, 2.5);
  EXPECT_EQ(s.lowest, -1);
  EXPECT_EQ(s.highest, 5);
  EXPECT_EQ(s.belowZero, 1);
  // Marks 1 and 3 fall into the second and fourth bands, 4.5 and the full 5 both into the last.
  // The -1 is counted in belowZero and in no band.
  EXPECT_EQ(s.bands, (std::array<int, 5>{0, 1, 0, 1, 2}));

  const std::string summary = ResultsSummary(entries);
  // The mean is 9.5 / 4 = 2.375, shown as 2.38. The fullest band holds 2 results and fills 30
  // places, so the single result below zero fills 15.
  EXPECT_NE(summary.find("Test 3, all groups: 4 results, mean 2.38, lowest -1, highest 5\n"
                         "  <0   |" +
                         [] {
                           std::string bar;
                           for (int i = 0; i < 15; ++i) bar += "█";
                           return bar + std::string(15, ' ');
                         }() +
                         " 1\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Test 3, group G2: 2 results"), std::string::npos);
  EXPECT_NE(summary.find("Test 4, group G1: 1 result, mean 3.00"), std::string::npos) << summary;
  // Test 4 was taken by one group, so a line for all groups would only repeat that group's.
  EXPECT_EQ(summary.find("Test 4, all groups"), std::string::npos);
}

// The station capitalises Latin letters only: ис-21, Ис-21 and ИС-21 are
// one group, shown as most of its records spell it.
TEST(ResultsReportTest, AGroupIsOneGroupWhateverTheCaseOfItsCyrillicLetters) {
  const std::vector<ResultEntry> entries = {
      Entry("Б", "ис-21", 4, 3), Entry("А", "ИС-21", 3, 3), Entry("В", "Ис-21", 5, 3),
      Entry("Г", "ИС-21", 2, 3), Entry("Д", "EL-1", 1, 3),
  };
  const std::string summary = ResultsSummary(entries);
  // Two of the four records spell it ИС-21 and the other spellings have one each; the mean is 14 /
  // 4 = 3.50.
  EXPECT_NE(summary.find("Test 3, group ИС-21: 4 results, mean 3.50"), std::string::npos)
      << summary;
  EXPECT_EQ(summary.find("ис-21"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("Ис-21"), std::string::npos) << summary;

  ReportInput input;
  input.results = entries;
  const std::string page = ReportPage(input, EnglishReportTexts());
  EXPECT_NE(page.find("<tr><td>ИС-21</td><td class=\"n\">4</td>"), std::string::npos) << page;
  EXPECT_EQ(page.find("ис-21"), std::string::npos) << page;
  EXPECT_EQ(page.find("Ис-21"), std::string::npos) << page;
  // The students of the group stand together, by surname.
  const std::size_t a = page.find("<tr><td>А</td><td>ИС-21</td>");
  const std::size_t b = page.find("<tr><td>Б</td><td>ИС-21</td>");
  const std::size_t d = page.find("<tr><td>Д</td><td>EL-1</td>");
  EXPECT_LT(d, a);
  EXPECT_LT(a, b);
  // Needed because npos is greater than any position: without it, a missing row for Б would still
  // pass the comparison above.
  EXPECT_NE(b, std::string::npos);
}

}  // namespace
}  // namespace exam::admin
