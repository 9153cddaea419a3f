// What each answer of a question draws: how often it was chosen, its share
// among the strongest and the weakest attempts, and how choosing it goes
// with the mark; and the answers a teacher should look at.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "admin/results/test_statistics.h"

namespace exam::admin {

// The top and the bottom group: each this percentage of the attempts.
inline constexpr int kGroupPercent = 27;

// round(0.27 n), halves up: the attempts in each group.
int GroupSize(int attempts);

enum class AnswerFlag {
  TopGroupPrefersIt,  // a wrong answer the top group chose more than every right one
  NeverChosen,        // a wrong answer nobody chose
  LessThanWrong,      // a right answer chosen less often than the wrong ones named
};

struct AnswerNote {
  AnswerFlag flag;
  std::vector<int> answers;  // the answers it is about, when any
};

struct AnswerFigures {
  int chosen = 0;
  // Of the group's attempts that were asked the question, the share that
  // chose it (0 to 1); none when none of them was asked it.
  std::optional<double> topShare, bottomShare;
  // The correlation of choosing it (1 or 0) with the mark, over the
  // attempts asked the question; none when either is the same in all.
  std::optional<double> pointBiserial;
  std::vector<AnswerNote> flags;
};

// Index 0: no answer (Esc or time-out); 1 to 5 the answers.
using QuestionAnswers = std::array<AnswerFigures, 6>;

// Every question's answers over the test's attempts, by question number.
// The groups are taken by mark; attempts tied on the mark where a group
// ends count in it each with an equal part of the places left, so that
// the shares never depend on the order of the journal.
std::map<int, QuestionAnswers> AnswerStatistics(const AttemptRows& rows);

// The flags of a question's answers, given which are right (the best
// score) and which are distractors.
void FlagAnswers(QuestionAnswers& answers, const std::array<bool, 6>& right,
                 const std::array<bool, 6>& distractor);

}  // namespace exam::admin
