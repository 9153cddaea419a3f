#include "admin/banks/answer_order.h"

#include <random>
#include <utility>

namespace exam::admin {

int QuestionsWithTheBestAnswerFirst(const SourceBank& bank) {
  int count = 0;
  for (const auto& q : bank.questions) {
    if (q.answers.size() < 2 || q.answers[0].percent <= 0) continue;
    bool best = true;
    for (const auto& a : q.answers) best = best && a.percent <= q.answers[0].percent;
    count += best ? 1 : 0;
  }
  return count;
}

void ShuffleAnswers(SourceBank& bank, std::uint32_t seed) {
  // mt19937's output is fixed by the standard; the distributions are not,
  // so the swap partner is taken by a plain remainder.
  std::mt19937 generator(seed);
  for (auto& q : bank.questions) {
    for (std::size_t k = q.answers.size(); k > 1; --k) {
      const std::size_t j = generator() % k;
      std::swap(q.answers[k - 1], q.answers[j]);
    }
  }
}

}  // namespace exam::admin
