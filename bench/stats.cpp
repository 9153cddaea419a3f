/*
 * Reduces repeated measurements to their count, extremes and interpolated percentiles, sorting its
 * own copy once so that each percentile can be looked up by position.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace exam::bench {

namespace {

// The position runs from 0 to size - 1 and its fraction weighs the two neighbours: for 10, 20, 30,
// 40 and a fraction of 0.25 it is 0.75, so the result is 10 * 0.25 + 20 * 0.75 = 17.5. The vector
// must be sorted and not empty, or size() - 1 wraps.
double Percentile(const std::vector<double>& sorted, double fraction) {
  const double position = fraction * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(position));
  // Keeps the upper neighbour inside the vector when there is a single value or the fraction is 1.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double weight = position - static_cast<double>(below);
  return sorted[below] * (1 - weight) + sorted[above] * weight;
}

}  // namespace

Summary Summarize(std::vector<double> values) {
  Summary summary;
  summary.count = values.size();
  if (values.empty()) return summary;
  std::sort(values.begin(), values.end());
  summary.min = values.front();
  summary.max = values.back();
  summary.median = Percentile(values, 0.5);
  summary.p95 = Percentile(values, 0.95);
  summary.q1 = Percentile(values, 0.25);
  summary.q3 = Percentile(values, 0.75);
  return summary;
}

}  // namespace exam::bench
