// Summaries of repeated measurements: the median with its spread.
#pragma once

#include <cstddef>
#include <vector>

namespace exam::bench {

struct Summary {
  std::size_t count = 0;
  double median = 0;
  double p95 = 0;
  double min = 0;
  double max = 0;
  double q1 = 0;  // 25th percentile
  double q3 = 0;  // 75th percentile
};

// Percentiles by linear interpolation between the sorted values; all zero
// for no values.
Summary Summarize(std::vector<double> values);

}  // namespace exam::bench
