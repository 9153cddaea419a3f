#include "admin/results/test_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "admin/results/answer_statistics.h"
#include "admin/results/items_analysis.h"

namespace exam::admin {
namespace {

// Answers per position, 1 right (score 1), 2 to 5 wrong, 0 a time-out;
// position p asks question numbers[p].
JournalEntry Attempt(const std::vector<int>& numbers, const std::vector<int>& answers) {
  JournalEntry e;
  e.test = 1;
  e.bank = "work1.dan";
  for (std::size_t p = 0; p < answers.size(); ++p) {
    JournalQuestion q;
    q.number = numbers[p];
    q.answer = answers[p];
    q.end = answers[p] == 0 ? AnswerEnd::Timeout : AnswerEnd::Answer;
    q.score = answers[p] == 1 ? 1 : 0;
    e.mark += q.score;
    e.questions.push_back(q);
  }
  return e;
}

void ExpectFigure(const std::optional<double>& ours, const std::optional<double>& hand,
                  const char* what) {
  ASSERT_EQ(ours.has_value(), hand.has_value()) << what;
  if (hand) {
    EXPECT_NEAR(*ours, *hand, 1e-12) << what;
  }
}

// Four attempts of questions 1 to 5 at positions 1 to 5, worked out by hand:
//   A 1 1 1 1 1  mark 5      B 1 1 1 1 3  mark 4
//   C 1 1 3 3 3  mark 2      D 1 3 3 3 -  mark 1 (a time-out at 5)
// Marks: mean 3, median (4 + 2) / 2 = 3, deviations 2 1 -1 -2: m2 = 2.5,
// m3 = 0, m4 = 8.5; k2 = 10/3, SD sqrt(10/3); skewness 0;
// k4 = 16 (5 * 8.5 - 9 * 6.25) / 6 = -110/3, kurtosis k4 / k2^2 = -3.3.
// Positions' variances 0, 1/4, 1/3, 1/3, 1/4 (sum 7/6) against the total's
// 10/3: CIC = 125 (1 - 7/20) = 81.25 %, ER = 100 sqrt(0.1875),
// SE = sqrt(0.1875 * 10/3) = sqrt(0.625) marks, 20 sqrt(0.625) % of 5.
// Five questions drawn, four attempts: uncertain. 81.25 % is above 0.80.
TEST(TestStatistics, AHandComputedTest) {
  const std::vector<int> numbers = {1, 2, 3, 4, 5};
  AttemptRows rows;
  for (const auto& answers : std::vector<std::vector<int>>{
           {1, 1, 1, 1, 1}, {1, 1, 1, 1, 3}, {1, 1, 3, 3, 3}, {1, 3, 3, 3, 0}}) {
    rows.push_back(AttemptRowOf(Attempt(numbers, answers)));
  }
  const TestFigures f = TestStatistics(rows, 5);
  EXPECT_EQ(f.attempts, 4);
  ExpectFigure(f.mean, 3.0, "mean");
  ExpectFigure(f.median, 3.0, "median");
  ExpectFigure(f.standardDeviation, std::sqrt(10.0 / 3), "SD");
  ExpectFigure(f.skewness, 0.0, "skewness");
  ExpectFigure(f.kurtosis, -3.3, "kurtosis");
  ExpectFigure(f.consistency, 81.25, "CIC");
  ExpectFigure(f.errorRatio, 100 * std::sqrt(0.1875), "ER");
  ExpectFigure(f.standardError, std::sqrt(0.625), "SE");
  ExpectFigure(f.standardErrorPercent, 20 * std::sqrt(0.625), "SE %");
  EXPECT_TRUE(f.uncertain);
  EXPECT_FALSE(f.questionsFor70 || f.questionsFor80) << "already above 0.80";
  EXPECT_FALSE(TestStatistics(rows, 4).uncertain) << "as many attempts as questions";

  // The fourth question's answers: A, B right, C, D answer 3. The fifth's
  // (marks 5 4 2 1, mean 3): A right, B and C answer 3, D none. One attempt
  // in each group (round(0.27 * 4) = 1): A on top, D at the bottom.
  const auto answers = AnswerStatistics(rows);
  const QuestionAnswers& q5 = answers.at(5);
  EXPECT_EQ(q5[1].chosen, 1);
  EXPECT_EQ(q5[3].chosen, 2);
  EXPECT_EQ(q5[0].chosen, 1);
  ExpectFigure(q5[1].topShare, 1.0, "top chose 1");
  ExpectFigure(q5[1].bottomShare, 0.0, "bottom chose 1");
  ExpectFigure(q5[0].bottomShare, 1.0, "bottom gave none");
  // Choosing 1: (1 0 0 0) against deviations 2 1 -1 -2: products 2,
  // squares 3/4 and 10; choosing 3 goes with nothing; none with -2.
  ExpectFigure(q5[1].pointBiserial, 2 / std::sqrt(7.5), "point-biserial of 1");
  ExpectFigure(q5[3].pointBiserial, 0.0, "point-biserial of 3");
  ExpectFigure(q5[0].pointBiserial, -2 / std::sqrt(7.5), "point-biserial of none");
  ExpectFigure(q5[2].pointBiserial, std::nullopt, "never chosen");
  ExpectFigure(answers.at(1)[1].pointBiserial, std::nullopt, "chosen by everybody");
}

// Six attempts, question 9 at position 1 for all (its right answer 1):
//   mark 4: answer 2   mark 3: 1, 1, 2   mark 2: 1   mark 0: 3
// Groups of round(1.62) = 2: on top the 4 and a third of each 3; at the
// bottom the 2 and the 0. Top shares: 2 (1 + 1/3) / 2 = 2/3, 1 1/3; bottom
// shares 1 and 3 a half each. Marks' deviations from 2.5: 1.5 .5 .5 .5 -.5
// -2.5 (squares 9.5); choosing 2 (attempts 1 and 4): products 2, squares
// 4/3; choosing 1: products .5, squares 1.5; choosing 3: -2.5, 5/6.
TEST(TestStatistics, TiedMarksShareTheGroupsPlaces) {
  const std::vector<int> numbers = {9, 1, 2, 3, 4};
  const std::vector<std::vector<int>> attempts = {{2, 1, 1, 1, 1}, {1, 1, 1, 3, 3},
                                                  {1, 1, 1, 3, 3}, {2, 1, 1, 1, 3},
                                                  {1, 1, 3, 3, 3}, {3, 3, 3, 3, 3}};
  AttemptRows rows;
  for (const auto& answers : attempts) rows.push_back(AttemptRowOf(Attempt(numbers, answers)));
  // The same attempts in the other order give the same shares.
  AttemptRows reversed(rows.rbegin(), rows.rend());
  for (const AttemptRows* r : {&rows, &reversed}) {
    QuestionAnswers q9 = AnswerStatistics(*r).at(9);
    ExpectFigure(q9[2].topShare, 2.0 / 3, "top chose 2");
    ExpectFigure(q9[1].topShare, 1.0 / 3, "top chose 1");
    ExpectFigure(q9[1].bottomShare, 0.5, "bottom chose 1");
    ExpectFigure(q9[3].bottomShare, 0.5, "bottom chose 3");
    ExpectFigure(q9[2].bottomShare, 0.0, "bottom chose 2");
    ExpectFigure(q9[2].pointBiserial, 2 / std::sqrt(4.0 / 3 * 9.5), "point-biserial of 2");
    ExpectFigure(q9[1].pointBiserial, 0.5 / std::sqrt(1.5 * 9.5), "point-biserial of 1");
    ExpectFigure(q9[3].pointBiserial, -2.5 / std::sqrt(5.0 / 6 * 9.5), "point-biserial of 3");
    std::array<bool, 6> right{}, distractor{};
    right[1] = true;
    for (int k = 2; k <= 5; ++k) distractor[k] = true;
    FlagAnswers(q9, right, distractor);
    ASSERT_EQ(q9[2].flags.size(), 1u);
    EXPECT_EQ(q9[2].flags[0].flag, AnswerFlag::TopGroupPrefersIt);
    EXPECT_TRUE(q9[1].flags.empty()) << "chosen 3 times, more than any wrong answer";
    EXPECT_TRUE(q9[3].flags.empty());
    ASSERT_EQ(q9[4].flags.size(), 1u);
    EXPECT_EQ(q9[4].flags[0].flag, AnswerFlag::NeverChosen);
  }
  EXPECT_EQ(GroupSize(6), 2);
  EXPECT_EQ(GroupSize(50), 14) << "13.5 rounds up";
  EXPECT_EQ(GroupSize(1), 0);
  EXPECT_EQ(GroupSize(2), 1);
}

// A right answer chosen less often than wrong ones names them.
TEST(TestStatistics, ARightAnswerChosenLessThanWrongOnes) {
  QuestionAnswers answers{};
  answers[1].chosen = 2;
  answers[2].chosen = 5;
  answers[3].chosen = 3;
  answers[4].chosen = 2;
  answers[5].chosen = 0;
  std::array<bool, 6> right{}, distractor{};
  right[1] = true;
  distractor = {false, false, true, true, true, false};  // 5 left empty in the bank
  FlagAnswers(answers, right, distractor);
  ASSERT_EQ(answers[1].flags.size(), 1u);
  EXPECT_EQ(answers[1].flags[0].flag, AnswerFlag::LessThanWrong);
  EXPECT_EQ(answers[1].flags[0].answers, (std::vector<int>{2, 3}));
  EXPECT_TRUE(answers[5].flags.empty()) << "no distractor";
}

// Below three attempts, and with totals that never vary, no coefficient.
TEST(TestStatistics, FewOrAlikeAttemptsGiveNoCoefficient) {
  const std::vector<int> numbers = {1, 2, 3, 4, 5};
  AttemptRows two;
  two.push_back(AttemptRowOf(Attempt(numbers, {1, 1, 1, 1, 1})));
  two.push_back(AttemptRowOf(Attempt(numbers, {3, 1, 1, 1, 1})));
  TestFigures f = TestStatistics(two, 5);
  ExpectFigure(f.standardDeviation, std::sqrt(0.5), "SD");
  EXPECT_FALSE(f.skewness || f.kurtosis || f.consistency || f.errorRatio || f.standardError);
  AttemptRows alike = two;
  alike.push_back(AttemptRowOf(Attempt(numbers, {1, 3, 1, 1, 1})));
  alike.pop_front();
  alike.push_back(AttemptRowOf(Attempt(numbers, {1, 1, 3, 1, 1})));
  f = TestStatistics(alike, 5);
  EXPECT_EQ(f.attempts, 3);
  ExpectFigure(f.standardDeviation, 0.0, "SD");
  EXPECT_FALSE(f.skewness || f.consistency) << "every mark 4";
  EXPECT_FALSE(TestStatistics({}, 0).mean);
}

// Spearman-Brown over five questions.
TEST(TestStatistics, SpearmanBrownRoundsUp) {
  struct Case {
    double coefficient, target;
    std::optional<double> questions;
  };
  const Case cases[] = {
      {0.5, 0.7, 12},            // 5 * 0.7 * 0.5 / (0.5 * 0.3) = 11.67
      {0.5, 0.8, 20},            // exactly 20, however the division rounds
      {0.7, 0.7, std::nullopt},  // there already
      {0.9, 0.8, std::nullopt},
      {0.0, 0.7, std::nullopt},  // not above 0
      {-0.3, 0.7, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuestionsForConsistency(c.coefficient, 5, c.target), c.questions)
        << c.coefficient << " to " << c.target;
  }
}

}  // namespace
}  // namespace exam::admin
