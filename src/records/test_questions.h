// The questions of one test as the test engine asks them and the answer
// journal keeps them: how many there are, the highest mark, and how each
// one ended.
#pragma once

namespace exam {

inline constexpr int kTestQuestions = 5;

// The seconds a question is given, unless a seat's time factor (in
// hundredths) gives it more.
inline constexpr int kQuestionSeconds = 40;
inline constexpr int SecondsPerQuestion(int timePercent) {
  return (kQuestionSeconds * timePercent + 50) / 100;
}

// The highest mark: the sum of the five scores is capped at it.
inline constexpr float kMarkCap = 5;

// How a question ended: an answer taken with Enter, Esc, or the time out.
enum class AnswerEnd { Answer, Esc, Timeout };

}  // namespace exam
