// The figures of a test as a whole, over its attempts: the marks' centre,
// spread and shape, and how consistently the five positions measure one
// thing, as Moodle's quiz statistics define it (the internal consistency
// coefficient, the error ratio and the standard error).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "records/answer_journal.h"
#include "records/test_questions.h"

namespace exam::admin {

// What the test's figures and its answers' figures need of one attempt:
// 64 bytes, so that a journal of any size needs little memory beside it.
struct AttemptRow {
  double mark = 0;                                     // as recorded
  std::array<double, kTestQuestions> scores{};         // by position
  std::array<std::uint8_t, kTestQuestions> numbers{};  // the question asked; 0 for none
  std::array<std::uint8_t, kTestQuestions> answers{};  // 1 to 5; 0 for none
};

// A deque, so that a long journal grows it without copying it.
using AttemptRows = std::deque<AttemptRow>;

AttemptRow AttemptRowOf(const JournalEntry& entry);

// Below this many attempts the coefficient and its figures are not given.
inline constexpr int kFewestAttemptsForConsistency = 3;

struct TestFigures {
  int attempts = 0;
  // Of the marks: none without attempts; the SD (n - 1) from 2 attempts,
  // the skewness from 3 and the kurtosis from 4, when the marks vary.
  std::optional<double> mean, median, standardDeviation, skewness, kurtosis;
  // Over the five positions' scores and their sum (the total before the
  // cap): the coefficient and the error ratio in percent, the standard
  // error in marks and in percent of the highest mark.
  std::optional<double> consistency, errorRatio, standardError, standardErrorPercent;
  int questionsDrawn = 0;  // distinct questions the positions drew
  bool uncertain = false;  // fewer attempts than questions drawn
  // Spearman-Brown: the questions a test would need for a coefficient of
  // 0.70 and of 0.80; none when it is there already or not above 0.
  std::optional<double> questionsFor70, questionsFor80;
};

TestFigures TestStatistics(const AttemptRows& rows, int questionsDrawn);

// How many questions, rounded up, bring a coefficient of `coefficient`
// (0 to 1) over `questions` questions to `target`; none when it is at the
// target already or not above 0.
std::optional<double> QuestionsForConsistency(double coefficient, int questions, double target);

}  // namespace exam::admin
