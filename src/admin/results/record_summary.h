// Per test and per study group: how many took it, the mean, the lowest and
// the highest mark, and a small bar chart of the marks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "admin/results/record_reader.h"

namespace exam::admin {

struct MarkStatistics {
  int count = 0;
  double mean = 0;
  float lowest = 0, highest = 0;
  int belowZero = 0;           // marks under 0 (banks with negative values)
  std::array<int, 5> bands{};  // [0,1) [1,2) [2,3) [3,4) [4,5]
};

MarkStatistics StatisticsOf(const std::vector<ResultEntry>& entries);

// For every test in turn: all its results, then each group's (when more
// than one group took it). UTF-8 for the terminal.
std::string ResultsSummary(const std::vector<ResultEntry>& entries);

}  // namespace exam::admin
