#include "admin/results/test_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace exam::admin {
namespace {

// Marks and scores are sums of short decimals: a spread this small is none.
constexpr double kNoSpread = 1e-12;

}  // namespace

AttemptRow AttemptRowOf(const JournalEntry& entry) {
  AttemptRow row;
  row.mark = entry.mark;
  const std::size_t n = std::min<std::size_t>(entry.questions.size(), kTestQuestions);
  for (std::size_t p = 0; p < n; ++p) {
    const JournalQuestion& q = entry.questions[p];
    row.scores[p] = q.score;
    row.numbers[p] = static_cast<std::uint8_t>(q.number);
    row.answers[p] = static_cast<std::uint8_t>(q.answer);
  }
  return row;
}

std::optional<double> QuestionsForConsistency(double coefficient, int questions, double target) {
  if (coefficient <= 0 || coefficient >= target) return std::nullopt;
  const double factor = target * (1 - coefficient) / (coefficient * (1 - target));
  // A hair below a whole number is that number, not the next.
  return std::ceil(factor * questions - 1e-9);
}

TestFigures TestStatistics(const AttemptRows& rows, int questionsDrawn) {
  TestFigures f;
  f.attempts = static_cast<int>(rows.size());
  f.questionsDrawn = questionsDrawn;
  f.uncertain = f.attempts < questionsDrawn;
  if (rows.empty()) return f;
  const double n = static_cast<double>(rows.size());

  // Two passes: the means, then the sums of powers of the deviations from
  // them, which keeps the moments exact enough for any number of attempts.
  double markSum = 0, totalSum = 0;
  std::array<double, kTestQuestions> positionSums{};
  std::vector<double> marks;
  marks.reserve(rows.size());
  for (const AttemptRow& r : rows) {
    markSum += r.mark;
    marks.push_back(r.mark);
    for (int p = 0; p < kTestQuestions; ++p) {
      positionSums[p] += r.scores[p];
      totalSum += r.scores[p];
    }
  }
  const double mean = markSum / n;
  const double totalMean = totalSum / n;
  std::array<double, kTestQuestions> positionMeans{};
  for (int p = 0; p < kTestQuestions; ++p) positionMeans[p] = positionSums[p] / n;
  double s2 = 0, s3 = 0, s4 = 0, totalSquares = 0;
  std::array<double, kTestQuestions> positionSquares{};
  for (const AttemptRow& r : rows) {
    const double d = r.mark - mean;
    s2 += d * d;
    s3 += d * d * d;
    s4 += d * d * d * d;
    double total = 0;
    for (int p = 0; p < kTestQuestions; ++p) {
      const double e = r.scores[p] - positionMeans[p];
      positionSquares[p] += e * e;
      total += r.scores[p];
    }
    totalSquares += (total - totalMean) * (total - totalMean);
  }

  f.mean = mean;
  const auto middle = marks.begin() + static_cast<std::ptrdiff_t>(marks.size() / 2);
  std::nth_element(marks.begin(), middle, marks.end());
  f.median = *middle;
  if (marks.size() % 2 == 0) f.median = (*std::max_element(marks.begin(), middle) + *middle) / 2;

  // Moodle's forms over the unbiased k-statistics: k2 = n m2 / (n - 1),
  // k3 = n^2 m3 / ((n - 1)(n - 2)), k4 = n^2 ((n + 1) m4 - 3 (n - 1) m2^2)
  // / ((n - 1)(n - 2)(n - 3)); skewness k3 / k2^1.5, kurtosis k4 / k2^2.
  const double m2 = s2 / n, m3 = s3 / n, m4 = s4 / n;
  if (f.attempts >= 2) f.standardDeviation = std::sqrt(s2 / (n - 1));
  const double k2 = n * m2 / (n - 1);
  if (f.attempts >= 3 && m2 > kNoSpread) {
    const double k3 = n * n * m3 / ((n - 1) * (n - 2));
    f.skewness = k3 / std::pow(k2, 1.5);
  }
  if (f.attempts >= 4 && m2 > kNoSpread) {
    const double k4 =
        n * n * ((n + 1) * m4 - 3 * (n - 1) * m2 * m2) / ((n - 1) * (n - 2) * (n - 3));
    f.kurtosis = k4 / (k2 * k2);
  }

  // Cronbach's alpha over the positions, as Moodle's CIC: the variances of
  // the positions' scores against that of their sum.
  if (f.attempts >= kFewestAttemptsForConsistency && totalSquares / n > kNoSpread) {
    double positionVariances = 0;
    for (int p = 0; p < kTestQuestions; ++p) positionVariances += positionSquares[p];
    constexpr double k = kTestQuestions;
    const double cic = 100 * k / (k - 1) * (1 - positionVariances / totalSquares);
    f.consistency = cic;
    f.errorRatio = 100 * std::sqrt(std::max(0.0, 1 - cic / 100));
    f.standardError = *f.errorRatio / 100 * std::sqrt(totalSquares / (n - 1));
    f.standardErrorPercent = *f.standardError / kMarkCap * 100;
    f.questionsFor70 = QuestionsForConsistency(cic / 100, kTestQuestions, 0.70);
    f.questionsFor80 = QuestionsForConsistency(cic / 100, kTestQuestions, 0.80);
  }
  return f;
}

}  // namespace exam::admin
