#include "exam/question_draw.h"

#include <algorithm>
#include <cmath>

namespace exam {

int QuestionNumberFor(float random, int questionCount) {
  const float scaled = static_cast<float>(questionCount - 1) * random;
  const float number = std::floor(scaled + 1.0f);
  // Rounding can reach questionCount itself: for 9, 17, 33 and 65 questions
  // the largest random value gives (n - 1) * x just below a power of two,
  // and adding 1 rounds up to n. The clamp keeps the last question undrawn.
  return std::clamp(static_cast<int>(number), 1, std::max(questionCount - 1, 1));
}

int DrawNewQuestion(TextConsole& console, int questionCount, std::span<const int> earlier) {
  while (true) {
    const int number = QuestionNumberFor(console.Random(), questionCount);
    if (std::find(earlier.begin(), earlier.end(), number) == earlier.end()) return number;
  }
}

}  // namespace exam
