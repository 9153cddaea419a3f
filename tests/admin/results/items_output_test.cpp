/*
 * Checks one small item analysis, worked out by hand, in four outputs: the text table, the CSV,
 * the workbook and the report page. HandMadeTest builds journal entries and AnalyseItems turns
 * them into the figures that each test hands to one writer. The table, the CSV and the page are
 * searched for exact text, so rounding, separators and line ends count. The workbook goes to disk,
 * and a Python script turns it into JSON whose numbers are compared to within 1e-9. The four tests
 * share the fixture, so changing one answer in it changes the expected figures in all of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "admin/report/report_page.h"
#include "admin/results/items_analysis.h"
#include "admin/results/items_table.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// Four attempts of questions 1 to 5 at positions 1 to 5 (answer 1 right,
// 0 a time-out), the test's figures and question 5's answers worked out by
// hand in test_statistics_test.cpp:
//   A 1 1 1 1 1  mark 5      B 1 1 1 1 3  mark 4
//   C 1 1 3 3 3  mark 2      D 1 3 3 3 0  mark 1
std::vector<TestItems> HandMadeTest(bool withAbandoned = false) {
  std::vector<JournalEntry> journal;
  // The given-up entry goes in first and has a mark of its own, so counting it would shift the
  // number of attempts and the mean.
  if (withAbandoned) {
    // Two questions answered, then the attempt was given up: no attempt.
    JournalEntry e;
    e.test = 1;
    e.bank = "work1.dan";
    e.record = RecordState::Abandoned;
    e.questions = {{1, 1, AnswerEnd::Answer, 5, 1}, {2, 3, AnswerEnd::Answer, 5, 0}};
    e.mark = 1;
    journal.push_back(e);
  }
  for (const auto& answers : std::vector<std::vector<int>>{
           {1, 1, 1, 1, 1}, {1, 1, 1, 1, 3}, {1, 1, 3, 3, 3}, {1, 3, 3, 3, 0}}) {
    JournalEntry e;
    e.test = 1;
    e.bank = "work1.dan";
    for (int p = 0; p < 5; ++p) {
      JournalQuestion q;
      q.number = p + 1;
      q.answer = answers[static_cast<std::size_t>(p)];
      // Answer 0 becomes a time-out and only answer 1 scores. D's row 1 3 3 3 0 thus gives scores
      // 1 0 0 0 0 and mark 1.
      q.end = q.answer == 0 ? AnswerEnd::Timeout : AnswerEnd::Answer;
      q.score = q.answer == 1 ? 1 : 0;
      q.seconds = 5;
      e.mark += q.score;
      e.questions.push_back(q);
    }
    journal.push_back(e);
  }
  // No banks are passed, so what is known about the answers comes from the entries themselves.
  // They set no SHA-256, which leaves that CSV field empty.
  return AnalyseItems(journal, nullptr);
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The marks 5, 4, 2, 1 lie 2, 1, -1, -2 from their mean 3: the squares add up to 10 and SD is
// sqrt(10/3) = 1.83. ER is sqrt(1 - 0.8125) = 43.30%, and SE is 1.83 x 0.433 = 0.79, or 15.81% of
// 5.
TEST(ItemsOutputTest, TheTableShowsTheTestAndTheAnswers) {
  const auto tests = HandMadeTest();
  const std::string table = ItemsTable(tests, '.', true);
  EXPECT_TRUE(Has(table,
                  "\nMarks: mean 3.00, median 3.00, SD 1.83, skewness 0.00, kurtosis -3.30\n"
                  "Over the 5 positions: CIC 81.25%, ER 43.30%, SE 0.79 (15.81% of the "
                  "highest mark), uncertain: fewer attempts than the 5 questions drawn; "
                  "questions for 0.70: -, for 0.80: -\n"))
      << table;
  // Question 5: asked 4 times (uncertain), its answers below it.
  const std::size_t q5 = table.find("\n    5     4?");
  // Stops here if the row is missing, since substr would throw on npos. Cutting the text at
  // question 5 keeps the rows of questions 1 to 4 from matching.
  ASSERT_NE(q5, std::string::npos) << table;
  const std::string answers = table.substr(q5);
  // With four attempts each 27% group is one attempt, A at the top and D at the bottom. B and C
  // chose 3, so it has 0% in both; their marks lie 1 above and 1 below the mean, which gives r(pb)
  // 0.00.
  for (const char* row : {
           "\n       Answer      Chosen  Top 27%  Bottom 27%   r(pb)\n",
           "\n       1*               1     100%          0%    0.73\n"
           "         chosen less often than 3\n",
           "\n       2                0       0%          0%       -\n"
           "         nobody chose it: a distractor that does no work\n",
           "\n       3                2       0%          0%    0.00\n",
           "\n       no answer        1       0%        100%   -0.73\n",
       }) {
    EXPECT_TRUE(Has(answers, row)) << row << "\n" << answers;
  }
  EXPECT_TRUE(Has(table, "? uncertain: asked fewer than 20 times")) << table;
  EXPECT_FALSE(Has(ItemsTable(tests, '.'), "r(pb)")) << "answers only when asked for";
  EXPECT_TRUE(Has(ItemsTable(tests, ','), "CIC 81,25%, ER 43,30%"));
  EXPECT_EQ(ItemsTable(HandMadeTest(true), '.', true), table) << "an abandoned line left out";
}

TEST(ItemsOutputTest, TheCsvHasTheAnswersAsASecondTable) {
  const auto tests = HandMadeTest();
  const std::string csv = ItemsCsv(tests, ',', true);
  // The blank line divides the tables. The first part keeps its last row's line end (+ 2), so a
  // row pattern ending in one can match there too; the second starts after both (+ 4).
  const std::size_t second = csv.find("\r\n\r\n");
  ASSERT_NE(second, std::string::npos) << csv;
  const std::string questions = csv.substr(0, second + 2), answers = csv.substr(second + 4);
  EXPECT_TRUE(Has(questions,
                  ",Flags,\"Discrimination, low (95%)\",\"Discrimination, high "
                  "(95%)\",Uncertain,Attempts,Mean mark,Median mark,SD of marks,"
                  "Skewness,Kurtosis,CIC %,ER %,SE,SE %,CIC uncertain,Questions for "
                  "0.70,Questions for 0.80\r\n"))
      << questions;
  // Every question's row ends in the test's figures: 4 attempts, mean 3,
  // median 3, SD sqrt(10/3), skewness 0, kurtosis -3.3, CIC 81.25, ER
  // 43.301, SE 0.791, 15.811 %, uncertain, no Spearman-Brown estimate.
  EXPECT_TRUE(
      Has(questions, ",uncertain,4,3,3,1.826,0,-3.3,81.25,43.301,0.791,15.811,uncertain,,\r\n"))
      << questions;
  EXPECT_TRUE(
      answers.starts_with("Test,Bank,SHA-256,Question,Answer,Text,Right,Chosen,Share of "
                          "the top 27%,Share of the bottom 27%,Point-biserial,Flags\r\n"))
      << answers;
  // The leading line end ties each pattern to the start of a row, so the empty SHA-256 and Text
  // fields are checked as well.
  for (const char* row : {
           "\r\n1,work1.dan,,5,1,,right,1,1,0,0.73,chosen less often than 3\r\n",
           "\r\n1,work1.dan,,5,3,,,2,0,0,0,\r\n",
           "\r\n1,work1.dan,,5,no answer,,,1,0,1,-0.73,\r\n",
       }) {
    EXPECT_TRUE(Has(answers, row)) << row << "\n" << answers;
  }
  EXPECT_FALSE(Has(ItemsCsv(tests, ','), "Point-biserial")) << "answers only when asked for";
}

// The workbook, read back by Python: two sheets, figures unrounded.
TEST(ItemsOutputTest, TheWorkbookHasASheetOfAnswers) {
  // The shell fails with a non-zero status when python3 cannot be run, and the test is then
  // skipped, not failed.
  if (std::system("python3 -c 'import zipfile' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 is not installed";
  }
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteItemsXlsx(HandMadeTest(), (dir / "items.xlsx").string(), error)) << error;
  // EXAM_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile time.
  // The single quotes keep a path with spaces in one piece.
  const std::string command = "python3 '" EXAM_SOURCE_DIR "/tests/admin/results/xlsx_cells.py' '" +
                              (dir / "items.xlsx").string() + "' > '" +
                              (dir / "cells.json").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto book = nlohmann::json::parse(dir.Read("cells.json"));
  // Must come before the lookups below: operator[] on a const JSON object requires the key to
  // exist.
  ASSERT_TRUE(book.contains("Items") && book.contains("Answers")) << book.dump();
  // Finds a column by its title, so the tests do not depend on column order. A missing title is
  // recorded as a failure and gives column 0, letting the test run on.
  const auto column = [](const nlohmann::json& sheet, const std::string& title) {
    const auto& header = sheet[0];
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (header[c] == title) return c;
    }
    ADD_FAILURE() << title;
    return std::size_t{0};
  };
  const auto& questions = book["Items"];
  ASSERT_EQ(questions.size(), 6u) << "the header and five questions";
  EXPECT_NEAR(questions[1][column(questions, "CIC %")].get<double>(), 81.25, 1e-9);
  // SD x ER without rounding: sqrt(10/3) x sqrt(0.1875) = sqrt(0.625), about 0.7906.
  EXPECT_NEAR(questions[1][column(questions, "SE")].get<double>(), std::sqrt(0.625), 1e-9);
  EXPECT_NEAR(questions[1][column(questions, "Kurtosis")].get<double>(), -3.3, 1e-9);
  // A blank cell at the end of a row is not in the sheet at all.
  const std::size_t for70 = column(questions, "Questions for 0.70");
  // The size is compared first because indexing a const JSON array past its end is undefined.
  EXPECT_TRUE(for70 >= questions[1].size() || questions[1][for70].is_null()) << questions.dump();
  const auto& answers = book["Answers"];
  const std::size_t question = column(answers, "Question"), answer = column(answers, "Answer");
  int found = 0;
  for (std::size_t r = 1; r < answers.size(); ++r) {
    if (answers[r][question] != 5.0) continue;
    const auto& pb = answers[r][column(answers, "Point-biserial")];
    if (answers[r][answer] == "1") {
      // Only A chose 1: its mark lies 2 above the mean, the marks' squares add up to 10 and the
      // choice's to 0.75, so r is 2 / sqrt(10 x 0.75). D, the one without an answer, mirrors it at
      // -2.
      EXPECT_NEAR(pb.get<double>(), 2 / std::sqrt(7.5), 1e-9);
      ++found;
    } else if (answers[r][answer] == "no answer") {
      EXPECT_NEAR(pb.get<double>(), -2 / std::sqrt(7.5), 1e-9);
      EXPECT_EQ(answers[r][column(answers, "Share of the bottom 27%")], 1.0);
      ++found;
    }
  }
  // Without this count the loop would pass even if neither row were in the sheet.
  EXPECT_EQ(found, 2) << answers.dump();
}

// The report page: the test's figures under the item analysis's note, and
// each question's answers under its row.
TEST(ItemsOutputTest, TheReportShowsTheTestAndTheAnswers) {
  ReportInput input;
  input.items = HandMadeTest();
  const std::string page = ReportPage(input, RussianReportTexts());
  // The same figures in Russian form: a decimal comma, a space before the per cent sign, and a
  // dash where there is no estimate.
  for (const char* part : {
           "<h4>Тест в целом</h4>",
           "<td class=\"n\">4</td><td class=\"n\">3,00</td><td class=\"n\">3,00</td>"
           "<td class=\"n\">1,83</td><td class=\"n\">0,00</td><td class=\"n\">-3,30</td>"
           "<td class=\"n\">81,25 %?</td><td class=\"n\">43,30 %</td>"
           "<td class=\"n\">0,79 (15,81 %)</td><td class=\"n\">–</td><td class=\"n\">–</td>",
           "<p class=\"note\">? ненадёжно: попыток меньше, чем вопросов, выпавших на позиции</p>",
           "<tr><td><span class=\"right\">1 ✓</span><ul class=\"flags\"><li>выбирают реже, чем "
           "3</li></ul></td><td class=\"n\">1</td><td class=\"n\">100 %</td><td "
           "class=\"n\">0 %</td><td class=\"n\">0,73</td></tr>",
           "<tr><td>нет ответа</td><td class=\"n\">1</td><td class=\"n\">0 %</td><td "
           "class=\"n\">100 %</td><td class=\"n\">-0,73</td></tr>",
       }) {
    EXPECT_TRUE(Has(page, part)) << part << "\n" << page;
  }
}

}  // namespace
}  // namespace exam::admin
