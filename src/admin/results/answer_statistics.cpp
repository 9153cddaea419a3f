#include "admin/results/answer_statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace exam::admin {
namespace {

constexpr double kNoSpread = 1e-12;
// Shares are sums of parts of a place: a difference this small is none.
constexpr double kSameShare = 1e-9;

// Each mark's weight in the top and in the bottom group: 1 for a mark
// wholly inside, a part for the marks tied where the group ends, 0 outside.
struct Weights {
  double top = 0, bottom = 0;
};

std::map<double, Weights> GroupWeights(const AttemptRows& rows) {
  // Counted by hashing, a few distinct marks sorted after.
  std::unordered_map<double, int> counted;
  for (const AttemptRow& r : rows) ++counted[r.mark];
  std::vector<std::pair<double, int>> counts(counted.begin(), counted.end());
  std::sort(counts.begin(), counts.end());
  // Only the marks of the two groups, a few, are kept.
  std::map<double, Weights> weights;
  const int size = GroupSize(static_cast<int>(rows.size()));
  int left = size;
  for (auto it = counts.rbegin(); it != counts.rend() && left > 0; ++it) {
    const int taken = std::min(left, it->second);
    weights[it->first].top = static_cast<double>(taken) / it->second;
    left -= taken;
  }
  left = size;
  for (auto it = counts.begin(); it != counts.end() && left > 0; ++it) {
    const int taken = std::min(left, it->second);
    weights[it->first].bottom = static_cast<double>(taken) / it->second;
    left -= taken;
  }
  return weights;
}

struct AnswerSums {
  double topAsked = 0, bottomAsked = 0;
  std::array<double, 6> top{}, bottom{};
  // The marks, less the test's mean mark, of the attempts asked and of
  // those choosing each answer.
  int asked = 0;
  double marks = 0, squares = 0;
  std::array<int, 6> chosen{};
  std::array<double, 6> chosenMarks{};
};

}  // namespace

int GroupSize(int attempts) { return (kGroupPercent * attempts + 50) / 100; }

std::map<int, QuestionAnswers> AnswerStatistics(const AttemptRows& rows) {
  std::map<int, QuestionAnswers> out;
  if (rows.empty()) return out;
  const std::map<double, Weights> weights = GroupWeights(rows);
  double markSum = 0;
  for (const AttemptRow& r : rows) markSum += r.mark;
  const double mean = markSum / static_cast<double>(rows.size());

  // By question number, as a row holds it (a byte): no search per answer.
  std::vector<AnswerSums> sums(256);
  for (const AttemptRow& r : rows) {
    const auto w = weights.find(r.mark);
    const Weights weight = w == weights.end() ? Weights{} : w->second;
    const double m = r.mark - mean;
    for (int p = 0; p < kTestQuestions; ++p) {
      if (r.numbers[p] == 0) continue;
      const int a = r.answers[p] <= 5 ? r.answers[p] : 0;
      AnswerSums& s = sums[r.numbers[p]];
      s.topAsked += weight.top;
      s.bottomAsked += weight.bottom;
      s.top[a] += weight.top;
      s.bottom[a] += weight.bottom;
      ++s.asked;
      s.marks += m;
      s.squares += m * m;
      ++s.chosen[a];
      s.chosenMarks[a] += m;
    }
  }
  for (std::size_t number = 1; number < sums.size(); ++number) {
    const AnswerSums& s = sums[number];
    if (s.asked == 0) continue;
    QuestionAnswers& answers = out[static_cast<int>(number)];
    const double n = s.asked;
    const double markSquares = s.squares - s.marks * s.marks / n;
    for (int a = 0; a <= 5; ++a) {
      AnswerFigures& f = answers[a];
      f.chosen = s.chosen[a];
      if (s.topAsked > 0) f.topShare = s.top[a] / s.topAsked;
      if (s.bottomAsked > 0) f.bottomShare = s.bottom[a] / s.bottomAsked;
      const double c = s.chosen[a];
      const double choiceSquares = c - c * c / n;
      if (s.chosen[a] > 0 && s.chosen[a] < s.asked && markSquares > kNoSpread) {
        const double products = s.chosenMarks[a] - c * s.marks / n;
        f.pointBiserial = products / std::sqrt(choiceSquares * markSquares);
      }
    }
  }
  return out;
}

void FlagAnswers(QuestionAnswers& answers, const std::array<bool, 6>& right,
                 const std::array<bool, 6>& distractor) {
  std::optional<double> rightTop;  // the right answers' highest share in the top group
  for (int k = 1; k <= 5; ++k) {
    if (right[k] && answers[k].topShare) {
      rightTop = std::max(rightTop.value_or(0), *answers[k].topShare);
    }
  }
  for (int k = 1; k <= 5; ++k) {
    AnswerFigures& f = answers[k];
    if (distractor[k] && rightTop && f.topShare && *f.topShare > *rightTop + kSameShare) {
      f.flags.push_back({AnswerFlag::TopGroupPrefersIt, {}});
    }
    if (distractor[k] && f.chosen == 0) f.flags.push_back({AnswerFlag::NeverChosen, {}});
    if (right[k]) {
      AnswerNote more{AnswerFlag::LessThanWrong, {}};
      for (int j = 1; j <= 5; ++j) {
        if (distractor[j] && answers[j].chosen > f.chosen) more.answers.push_back(j);
      }
      if (!more.answers.empty()) f.flags.push_back(more);
    }
  }
}

}  // namespace exam::admin
