/*
 * Checks the statistics drawn from an answer journal against a Python script, against figures
 * worked out by hand and against small banks made in memory. The journals are written in short
 * answer codes: Asked turns a code into a scored question, and Taken gathers the questions into an
 * attempt whose mark follows from the scores. For the Python comparisons the attempts become
 * journal text, which the script reads from a file and the tests pass through ReadJournal,
 * Filtered and AnalyseItems. Find then picks one question's figures out of the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "admin/journal/journal_reader.h"
#include "admin/report/report_page.h"
#include "admin/results/items_analysis.h"
#include "admin/results/items_table.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// Answer 1 is right (1), answer 2 half right (0.5), the others wrong.
double ScoreOf(int answer) { return answer == 1 ? 1 : answer == 2 ? 0.5 : 0; }

// Code 0 is a time-out, which lasts 40 seconds whatever is passed in, and a negative code is Esc,
// which keeps its seconds; both store answer 0 with no score. Asked(1, 2, 2) is question 1 with
// answer 2 in 2 seconds for 0.5.
JournalQuestion Asked(int number, int answer, double seconds) {
  if (answer == 0) return {number, 0, AnswerEnd::Timeout, 40, 0};
  if (answer < 0) return {number, 0, AnswerEnd::Esc, seconds, 0};
  return {number, answer, AnswerEnd::Answer, seconds, ScoreOf(answer)};
}

// The group goes by the parity of the student's number and the bank's name by the test, so
// attempts at one test share a bank. The mark is the sum of the scores, held to 5 at most.
JournalEntry Taken(int student, int test, const std::vector<JournalQuestion>& questions) {
  JournalEntry e;
  e.time = "2026-09-01T10:00:00+03:00";
  e.surname = "S" + std::to_string(student);
  e.group = student % 2 ? "EL-12-99" : "EL-12-98";
  e.test = test;
  e.bank = "work" + std::to_string(test) + ".dan";
  double total = 0;
  for (const auto& q : questions) total += q.score;
  e.mark = std::min(total, 5.0);
  e.questions = questions;
  return e;
}

// Fourteen students of test 1 over questions 1 to 7, and three of test 2.
// Answers per student and position: 1-5, 0 a time-out, -1 Esc. Question 5
// is answered wrongly (3) by the strongest students.
std::vector<JournalEntry> HandMadeJournal() {
  struct Row {
    int numbers[5];
    int answers[5];
  };
  // The first seven rows take five numbers in a run, wrapping after 7, and the last seven take
  // every second number, so each question is asked exactly ten times. Changing a number upsets
  // that balance; changing an answer is free, as the reference is computed from the same journal.
  const Row rows[] = {
      {{1, 2, 3, 4, 5}, {1, 1, 1, 1, 3}},  {{2, 3, 4, 5, 6}, {1, 1, 1, 3, 1}},
      {{3, 4, 5, 6, 7}, {1, 1, 3, 1, 2}},  {{4, 5, 6, 7, 1}, {2, 3, 1, 1, 1}},
      {{5, 6, 7, 1, 2}, {1, 2, 2, 1, 4}},  {{6, 7, 1, 2, 3}, {4, 1, 2, 3, 0}},
      {{7, 1, 2, 3, 4}, {3, 4, 2, -1, 4}}, {{1, 3, 5, 7, 2}, {2, 4, 1, 3, 3}},
      {{2, 4, 6, 1, 3}, {4, 4, 0, 3, 2}},  {{3, 5, 7, 2, 4}, {0, 1, 4, 4, -1}},
      {{4, 6, 1, 3, 5}, {3, 4, 4, 3, 1}},  {{5, 7, 2, 4, 6}, {1, 3, 3, 4, 4}},
      {{6, 1, 3, 5, 7}, {1, 1, 1, 2, 1}},  {{7, 2, 4, 6, 1}, {1, 1, 1, 1, 1}},
  };
  std::vector<JournalEntry> journal;
  int student = 0;
  for (const Row& r : rows) {
    std::vector<JournalQuestion> questions;
    for (int p = 0; p < 5; ++p) {
      // Here student still counts from 0, so the first one's times begin 3.5, 5.2, 6.9. They stay
      // between 3.5 and 17.1 seconds, except that a time-out takes its own 40.
      questions.push_back(Asked(r.numbers[p], r.answers[p], 3.5 + 1.7 * ((student + p) % 9)));
    }
    journal.push_back(Taken(++student, 1, questions));
  }
  for (int s = 0; s < 3; ++s) {
    std::vector<JournalQuestion> questions;
    // All three students get questions 1 and 2 right and 3 to 5 wrong, with answer 3 or 4. No
    // question's scores vary, so no correlation can be computed and the comparison meets undefined
    // values too.
    for (int q = 1; q <= 5; ++q) questions.push_back(Asked(q, q <= 2 ? 1 : 3 + s % 2, 5 + s));
    journal.push_back(Taken(++student, 2, questions));
  }
  return journal;
}

// The pointer leads into tests, so it is good only while that vector lives unchanged. It is null
// when the test or the question is not there.
const ItemFigures* Find(const std::vector<TestItems>& tests, int test, int number) {
  for (const auto& t : tests) {
    if (t.test != test) continue;
    for (const auto& f : t.items) {
      if (f.number == number) return &f;
    }
  }
  return nullptr;
}

// A null in the reference stands for a figure that cannot be computed, and ours must then be
// empty, not zero. The ASSERT leaves just this helper, before an empty value would be
// dereferenced; the calling test goes on.
void ExpectNear(const std::optional<double>& ours, const nlohmann::json& reference,
                const std::string& what) {
  if (reference.is_null()) {
    EXPECT_FALSE(ours) << what;
  } else {
    ASSERT_TRUE(ours) << what;
    EXPECT_NEAR(*ours, reference.get<double>(), 1e-9) << what;
  }
}

// The figures of every question against Python's statistics module on the
// same journal.
TEST(ItemAnalysisTest, FiguresAgreeWithAnIndependentComputation) {
  // Merely naming statistics.correlation makes an older Python fail with an attribute error, so
  // the version is tested without being parsed.
  if (std::system("python3 -c 'import statistics; statistics.correlation' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 3.10 or later is not installed";
  }
  TempDir dir;
  std::string bytes;
  const auto journal = HandMadeJournal();
  for (const auto& e : journal) bytes += FormatJournalLine(e);
  dir.Write("answers.jsonl", bytes);
  const std::string command =
      "python3 '" EXAM_SOURCE_DIR "/tests/admin/results/item_figures.py' '" +
      (dir / "answers.jsonl").string() + "' > '" + (dir / "figures.json").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto reference = nlohmann::json::parse(dir.Read("figures.json"));

  const JournalLog log = ReadJournal(bytes);
  ASSERT_TRUE(log.damaged.empty());
  // An empty filter keeps the entries, and the null second argument means no bank is consulted:
  // the figures rest on the journal alone.
  const auto tests = AnalyseItems(Filtered(log.entries, {}), nullptr);
  ASSERT_EQ(reference.size(), 12u) << "seven questions of test 1, five of test 2";
  for (const auto& [key, figures] : reference.items()) {
    // Keys have the form test:question, so 2:5 is question 5 of test 2.
    const int test = std::stoi(key.substr(0, key.find(':')));
    const int number = std::stoi(key.substr(key.find(':') + 1));
    const ItemFigures* f = Find(tests, test, number);
    ASSERT_NE(f, nullptr) << key;
    EXPECT_EQ(f->asked, figures["asked"].get<int>()) << key;
    EXPECT_NEAR(f->meanScore, figures["mean"].get<double>(), 1e-9) << key;
    ExpectNear(f->bestScore, figures["best"], key + " best");
    ExpectNear(f->facility, figures["facility"], key + " facility");
    EXPECT_NEAR(f->standardDeviation, figures["sd"].get<double>(), 1e-9) << key;
    ExpectNear(f->discrimination, figures["discrimination"], key + " discrimination");
    for (int k = 1; k <= 5; ++k) {
      // Our counts are indexed by the answer's number, with 0 for none, while the reference list
      // starts at answer 1; hence k - 1.
      EXPECT_EQ(f->chosen[k], figures["chosen"][k - 1].get<int>()) << key << " answer " << k;
    }
    EXPECT_EQ(f->timeouts, figures["timeouts"].get<int>()) << key;
    EXPECT_EQ(f->esc, figures["esc"].get<int>()) << key;
    EXPECT_NEAR(f->medianSeconds, figures["median_seconds"].get<double>(), 1e-9) << key;
  }
}

// A journal of many students, drawn from a fixed seed: test 1 over
// questions 1 to 11 of a 12-question bank, the strong students more often
// right (but for question 4, whose answer 3 draws them), the weak ones
// leaning to particular wrong answers; test 2 with
// fewer attempts than questions.
std::vector<JournalEntry> GeneratedJournal() {
  // Every draw comes from this one generator, so adding, dropping or reordering a call of uniform
  // changes all that follows. The comparison itself bears that, since both sides read the same
  // journal, but the checks on question 4 and on the number of questions depend on what is drawn.
  std::mt19937 random(20270104);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<JournalEntry> journal;
  int student = 0;
  for (const auto& [test, attempts, questions] : {std::tuple{1, 400, 11}, std::tuple{2, 9, 11}}) {
    for (int a = 0; a < attempts; ++a) {
      const double ability = uniform(random);
      std::vector<int> drawn;
      // Repeats are thrown away until five different questions are drawn, so a test needs at least
      // five questions or the loop would not end.
      while (drawn.size() < 5) {
        const int q = 1 + static_cast<int>(uniform(random) * questions);
        if (std::find(drawn.begin(), drawn.end(), q) == drawn.end()) drawn.push_back(q);
      }
      std::vector<JournalQuestion> asked;
      for (int q : drawn) {
        const double u = uniform(random);
        // The chance of a right answer rises with ability and falls with the question's number:
        // 0.82 for ability 1 on question 1. It drops below zero for the weakest on the last
        // questions, and then the comparison never succeeds.
        const double right = 0.15 + 0.7 * ability - 0.03 * q;
        int answer = 0;
        if (u < 0.06) {
          answer = 0;  // time-out
        } else if (u < 0.09) {
          answer = -1;  // Esc
        } else if (q == 4 && ability > 0.5 && uniform(random) < 0.9) {
          answer = 3;  // drawing the strong students
        } else if (uniform(random) < right) {
          answer = 1;
        } else {
          const double v = uniform(random);
          // Wrong picks go to answer 2 in three cases of ten, to 3 in five and to 4 or 5 in two.
          // Odd questions never get answer 5 and even ones never get 4, so every question has an
          // answer nobody chose.
          answer = v < 0.3 ? 2 : v < 0.8 ? 3 : q % 2 ? 4 : 5;
        }
        // Times are rounded to tenths of a second between 0 and 40: a draw of 0.3333 gives 13.3.
        asked.push_back(Asked(q, answer, std::round(uniform(random) * 400) / 10));
      }
      journal.push_back(Taken(++student, test, asked));
    }
  }
  return journal;
}

// Every figure of the generated journal, the tests' and the answers' too,
// against the Python reference.
TEST(ItemAnalysisTest, AGeneratedJournalAgreesWithTheReference) {
  if (std::system("python3 -c 'import statistics; statistics.correlation' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3 3.10 or later is not installed";
  }
  TempDir dir;
  std::string bytes;
  for (const auto& e : GeneratedJournal()) bytes += FormatJournalLine(e);
  dir.Write("answers.jsonl", bytes);
  // The script writes the figures of whole tests to the file named second and those of the
  // questions to its standard output, so both files exist only after it has run.
  const std::string command =
      "python3 '" EXAM_SOURCE_DIR "/tests/admin/results/item_figures.py' '" +
      (dir / "answers.jsonl").string() + "' '" + (dir / "tests.json").string() + "' > '" +
      (dir / "figures.json").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto reference = nlohmann::json::parse(dir.Read("figures.json"));
  const auto testReference = nlohmann::json::parse(dir.Read("tests.json"));

  const JournalLog log = ReadJournal(bytes);
  ASSERT_TRUE(log.damaged.empty());
  const auto tests = AnalyseItems(Filtered(log.entries, {}), nullptr);
  ASSERT_EQ(tests.size(), 2u);
  for (const TestItems& t : tests) {
    const auto& r = testReference[std::to_string(t.test)];
    const std::string test = "test " + std::to_string(t.test);
    const TestFigures& f = t.figures;
    EXPECT_EQ(f.attempts, r["attempts"].get<int>()) << test;
    EXPECT_EQ(f.uncertain, r["uncertain"].get<bool>()) << test;
    ExpectNear(f.mean, r["mean"], test + " mean");
    ExpectNear(f.median, r["median"], test + " median");
    ExpectNear(f.standardDeviation, r["sd"], test + " SD");
    ExpectNear(f.skewness, r["skewness"], test + " skewness");
    ExpectNear(f.kurtosis, r["kurtosis"], test + " kurtosis");
    ExpectNear(f.consistency, r["cic"], test + " CIC");
    ExpectNear(f.errorRatio, r["er"], test + " ER");
    ExpectNear(f.standardError, r["se"], test + " SE");
    ExpectNear(f.standardErrorPercent, r["se_percent"], test + " SE %");
    ExpectNear(f.questionsFor70, r["for70"], test + " for 0.70");
    ExpectNear(f.questionsFor80, r["for80"], test + " for 0.80");
  }
  EXPECT_FALSE(tests[0].figures.uncertain);
  EXPECT_TRUE(tests[1].figures.uncertain) << "9 attempts, 11 questions";
  // Eleven questions in each of two tests. Test 2 has only nine attempts, 45 draws in all, so this
  // also relies on the seed having brought up every question there.
  ASSERT_EQ(reference.size(), 22u);
  for (const auto& [key, figures] : reference.items()) {
    const int test = std::stoi(key.substr(0, key.find(':')));
    const int number = std::stoi(key.substr(key.find(':') + 1));
    const ItemFigures* f = Find(tests, test, number);
    ASSERT_NE(f, nullptr) << key;
    EXPECT_EQ(f->asked, figures["asked"].get<int>()) << key;
    EXPECT_NEAR(f->standardDeviation, figures["sd"].get<double>(), 1e-9) << key;
    ExpectNear(f->discrimination, figures["discrimination"], key + " discrimination");
    const auto& interval = figures["interval"];
    // The interval is either null or a pair of low and high. Passing the null itself on makes
    // ExpectNear demand that our bound is empty as well.
    ExpectNear(f->discriminationLow, interval.is_null() ? interval : interval[0], key + " low");
    ExpectNear(f->discriminationHigh, interval.is_null() ? interval : interval[1], key + " high");
    EXPECT_EQ(f->uncertain, figures["uncertain"].get<bool>()) << key;
    // Index 0 is compared too: Asked gives answer 0 to time-outs and to Esc alike.
    for (int a = 0; a <= 5; ++a) {
      const auto& r = figures["answers"][a];
      const AnswerFigures& ours = f->answers[static_cast<std::size_t>(a)];
      const std::string what = key + " answer " + std::to_string(a);
      EXPECT_EQ(ours.chosen, r["chosen"].get<int>()) << what;
      ExpectNear(ours.topShare, r["top"], what + " top");
      ExpectNear(ours.bottomShare, r["bottom"], what + " bottom");
      ExpectNear(ours.pointBiserial, r["point_biserial"], what + " point-biserial");
    }
  }
  // Find needs no null check here, because the loop above has already found every question of the
  // reference. The generator gives answer 3 to about nine in ten of the abler half on question 4,
  // and this flag has to come first.
  const auto& drawing = Find(tests, 1, 4)->answers[3].flags;
  ASSERT_FALSE(drawing.empty());
  EXPECT_EQ(drawing[0].flag, AnswerFlag::TopGroupPrefersIt) << "the strong chose 3";
}

// Three students, worked out by hand:
//   A: q1 answer 1 (1), q2 1 (1), q3 answer 3 (0), q4 1 (1), q5 1 (1)    total 4
//   B: q1 answer 2 (.5), q2 1 (1), q3 1 (1), q4 1 (1), q5 answer 3 (0)   total 3.5
//   C: q1 time-out (0), q2 1 (1), q3 1 (1), q4 1 (1), q5 answer 4 (0)    total 3
// q1: mean .5, facility 50 %, SD .5, rests 3, 3, 3: no spread, no index;
//     seconds 4, 2 and 40: median 4.
// q3: scores 0, 1, 1 against rests 4, 2.5, 2: Sxy = -7/6, Sxx = 2/3,
//     Syy = 13/6, r = -7 / (2 sqrt 13): the strongest student chose 3.
// q5: scores 1, 0, 0 against rests 3, 3.5, 3: Sxy = -1/6, Sxx = 2/3,
//     Syy = 1/6, r = -1/2.
struct HandCase {
  int number;
  double mean, facility, sd;
  // Empty where the index must be undefined, which the test tells apart from an index of zero.
  std::optional<double> discrimination;
  std::vector<ItemFlag> flags;
};

TEST(ItemAnalysisTest, AHandComputedTable) {
  const std::vector<JournalEntry> journal = {
      Taken(1, 1, {Asked(1, 1, 4), Asked(2, 1, 5), Asked(3, 3, 6), Asked(4, 1, 7), Asked(5, 1, 8)}),
      Taken(2, 1, {Asked(1, 2, 2), Asked(2, 1, 5), Asked(3, 1, 6), Asked(4, 1, 9), Asked(5, 3, 1)}),
      Taken(3, 1, {Asked(1, 0, 0), Asked(2, 1, 5), Asked(3, 1, 6), Asked(4, 1, 3), Asked(5, 4, 2)}),
  };
  using F = ItemFlag;
  // The deviations divide by n - 1: scores 1, 0, 0 on question 5 have squares 4/9, 1/9 and 1/9,
  // and half their sum is 1/3. Question 4 is left out; like question 2, everybody got it right.
  const HandCase cases[] = {
      {1, 0.5, 0.5, 0.5, std::nullopt, {F::DistractorNeverChosen, F::FewAttempts}},
      {2, 1, 1, 0, std::nullopt, {F::EverybodyRight, F::DistractorNeverChosen, F::FewAttempts}},
      {3,
       2.0 / 3,
       2.0 / 3,
       std::sqrt(1.0 / 3),
       -7 / (2 * std::sqrt(13.0)),
       {F::NegativeDiscrimination, F::DistractorNeverChosen, F::FewAttempts}},
      {5,
       1.0 / 3,
       1.0 / 3,
       std::sqrt(1.0 / 3),
       -0.5,
       {F::NegativeDiscrimination, F::DistractorNeverChosen, F::FewAttempts}},
  };
  const auto tests = AnalyseItems(journal, nullptr);
  for (const auto& c : cases) {
    const ItemFigures* f = Find(tests, 1, c.number);
    ASSERT_NE(f, nullptr) << c.number;
    EXPECT_NEAR(f->meanScore, c.mean, 1e-12) << c.number;
    ASSERT_TRUE(f->facility) << c.number;
    EXPECT_NEAR(*f->facility, c.facility, 1e-12) << c.number;
    EXPECT_NEAR(f->standardDeviation, c.sd, 1e-12) << c.number;
    // Presence is compared first, so a figure on one side only fails here and the values are
    // compared when both exist.
    EXPECT_EQ(f->discrimination.has_value(), c.discrimination.has_value()) << c.number;
    if (f->discrimination && c.discrimination) {
      EXPECT_NEAR(*f->discrimination, *c.discrimination, 1e-12) << c.number;
    }
    std::vector<ItemFlag> flags;
    for (const auto& n : f->flags) flags.push_back(n.flag);
    // The whole list has to match, order included, so a new kind of flag that applies to these
    // questions must be added to the table.
    EXPECT_EQ(flags, c.flags) << c.number;
  }
  EXPECT_EQ(Find(tests, 1, 1)->timeouts, 1);
  EXPECT_EQ(Find(tests, 1, 1)->medianSeconds, 4);
}

// With the bank the right answer and the distractors come from its values,
// and an empty answer is no distractor.
TEST(ItemAnalysisTest, TheBankTellsTheRightAnswerAndTheDistractors) {
  BankKey bank;
  QuestionKey q;
  q.text = "Сколько битов в байте?";
  q.answers = {"", "4", "8", "16", "", ""};
  // Both lists are indexed by the answer's number, with slot 0 unused, so the right answer is
  // number 2, the text 8. The best value is the top score, not that answer's number.
  q.scores = {0, 0, 1, 0, 0, 0};
  q.best = 1;
  bank.questions = {q};
  std::vector<JournalEntry> journal;
  // Six students choose 1 and four choose 2. Question 1 is written out instead of going through
  // Asked, which would score answer 1 as right and contradict the bank.
  for (int s = 0; s < 10; ++s) {
    // Answer 1 (a distractor) more often than the right answer 2.
    journal.push_back(Taken(s, 1,
                            {{1, s < 6 ? 1 : 2, AnswerEnd::Answer, 3, s < 6 ? 0.0 : 1.0},
                             Asked(2, 1, 1),
                             Asked(3, 1, 1),
                             Asked(4, 1, 1),
                             Asked(5, s % 2 ? 1 : 3, 1)}));
  }
  // The lookup returns the same bank for any arguments. It hands over a pointer, so bank has to
  // outlive the call.
  const auto tests =
      AnalyseItems(journal, [&](const std::string&, const std::string&) { return &bank; });
  const ItemFigures* f = Find(tests, 1, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text, q.text);
  EXPECT_TRUE(f->right[2]);
  EXPECT_TRUE(f->distractor[1] && f->distractor[3]);
  EXPECT_FALSE(f->distractor[4] || f->distractor[5]) << "empty answers";
  // Exactly two flags: ten attempts no longer bring the few-attempts flag that three did in the
  // hand-computed table.
  ASSERT_EQ(f->flags.size(), 2u);
  EXPECT_EQ(FlagText(f->flags[0]), "distractor never chosen: 3");
  EXPECT_EQ(FlagText(f->flags[1]), "right answer chosen less often than 1");
  // The bank holds question 1 alone, so question 3 is judged without a key and must still be
  // flagged.
  EXPECT_FALSE(Find(tests, 1, 3)->flags.empty());
}

// An answer that scores less than the best but more than nothing is partly
// right: never chosen, it is flagged as such, not as a wrong answer.
TEST(ItemAnalysisTest, APartlyRightAnswerNeverChosenIsNoWrongOne) {
  BankKey bank;
  QuestionKey q;
  q.text = "Сколько битов в байте?";
  q.answers = {"", "8", "4", "16", "", ""};
  // Answer 2 is worth half and answer 3 nothing. All ten students choose answer 1, so both go
  // unchosen and differ only in how they are described.
  q.scores = {0, 1, 0.5, 0, 0, 0};
  q.best = 1;
  bank.questions = {q};
  std::vector<JournalEntry> journal;
  for (int s = 0; s < 10; ++s) {
    journal.push_back(Taken(
        s, 1, {Asked(1, 1, 3), Asked(2, 1, 1), Asked(3, 1, 1), Asked(4, 1, 1), Asked(5, 1, 1)}));
  }
  const auto tests =
      AnalyseItems(journal, [&](const std::string&, const std::string&) { return &bank; });
  const ItemFigures* f = Find(tests, 1, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->partlyRight[2]);
  EXPECT_FALSE(f->partlyRight[3]);
  std::vector<std::string> flags;
  for (const auto& n : f->flags) flags.push_back(FlagText(n));
  EXPECT_EQ(flags, (std::vector<std::string>{"everybody got it right", "distractor never chosen: 3",
                                             "partly right answer never chosen: 2"}));
  // Only the items are filled in. The two list entries are searched for as one string, so they
  // must follow each other directly, the wrong answer before the partly right one.
  ReportInput input;
  input.items = tests;
  const std::string page = ReportPage(input, RussianReportTexts());
  EXPECT_NE(page.find("<li>неверный ответ ни разу не выбран (3)</li>"
                      "<li>частично верный ответ ни разу не выбран (2)</li>"),
            std::string::npos)
      << page;
}

// A teacher types the group and the surname in either case, Cyrillic too.
TEST(ItemAnalysisTest, TheFilterFoldsLatinAndCyrillicCase) {
  std::vector<JournalLine> lines;
  for (const auto& [surname, group] : {std::pair{"ИВАНОВ", "ИВТ-21"}, std::pair{"PETROV", "EL-12"},
                                       std::pair{"СИДОРОВ", "ИВТ-22"}}) {
    JournalEntry entry;
    entry.surname = surname;
    entry.group = group;
    // Lines are numbered from 1, using the size before the new line is added.
    lines.push_back({entry, static_cast<int>(lines.size()) + 1});
  }
  JournalFilter byGroup;
  // Small letters have to find ИВТ-21 and leave out ИВТ-22, which differs only in the last digit.
  byGroup.group = "ивт-21";
  ASSERT_EQ(Filtered(lines, byGroup).size(), 1u);
  EXPECT_EQ(Filtered(lines, byGroup)[0].surname, "ИВАНОВ");
  JournalFilter bySurname;
  bySurname.surname = "Сидоров";
  ASSERT_EQ(Filtered(lines, bySurname).size(), 1u);
  EXPECT_EQ(Filtered(lines, bySurname)[0].group, "ИВТ-22");
  JournalFilter latin;
  latin.group = "el-12";
  EXPECT_EQ(Filtered(lines, latin).size(), 1u);
}

}  // namespace
}  // namespace exam::admin
