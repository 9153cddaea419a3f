// Per test and per study group: how many took it, the mean, the lowest and
// the highest mark, and a small bar chart of the marks.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "admin/core/group_key.h"
#include "admin/journal/record_reader.h"

namespace exam::admin {

struct MarkStatistics {
  int count = 0;
  double mean = 0;
  float lowest = 0, highest = 0;
  int belowZero = 0;           // marks under 0 (banks with negative values)
  std::array<int, 5> bands{};  // [0,1) [1,2) [2,3) [3,4) [4,5]
};

// The statistics of marks added one by one, in the order read (the mean
// is their sum over their count, as for marks in memory).
class MarkTally {
 public:
  void Add(float mark);
  MarkStatistics Statistics() const;

 private:
  MarkStatistics s_;
  double sum_ = 0;
};

MarkStatistics StatisticsOf(const std::vector<ResultEntry>& entries);

// The summary, gathered record by record: per test all its marks and each
// group's (by GroupKey).
class SummaryTally {
 public:
  void Add(const ResultEntry& entry);
  // For every test in turn: all its results, then each group's (when more
  // than one group took it), each group under the spelling most of its
  // records use. UTF-8 for the terminal, numbers with decimalPoint.
  std::string Text(char decimalPoint = '.') const;

 private:
  struct Test {
    MarkTally all;
    std::map<std::string, MarkTally> groups;  // by GroupKey
  };
  std::map<int, Test> tests_;
  std::map<std::string, GroupSpellings> spellings_;  // of every test
  GroupKeys keys_;
};

std::string ResultsSummary(const std::vector<ResultEntry>& entries, char decimalPoint = '.');

}  // namespace exam::admin
