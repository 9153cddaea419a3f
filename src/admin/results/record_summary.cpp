/*
 * Gathers marks into tallies per test and per group, and draws each tally as a heading with a bar
 * chart. SummaryTally hands every mark to its test's total and to its group's tally, both
 * MarkTally objects, and notes how the group was spelled. Text changes none of this, so it can be
 * called between additions; ResultsSummary does the whole run for entries already in memory.
 */
#include "admin/results/record_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "admin/core/number_format.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

constexpr int kBarWidth = 30;
constexpr std::string_view kBlock = "█";
constexpr const char* kBandNames[] = {"0-1", "1-2", "2-3", "3-4", "4-5"};

// The largest count fills kBarWidth cells and the others are scaled to it: 3 of 7 gives 3 * 30 / 7
// = 12.86, so 13 blocks and 17 spaces. The count must not exceed the largest, or the padding would
// go below zero.
std::string Bar(int count, int largest) {
  const int length =
      largest == 0
          ? 0
          : static_cast<int>(std::lround(static_cast<double>(count) * kBarWidth / largest));
  std::string bar;
  for (int i = 0; i < length; ++i) bar += kBlock;
  // Padded from the number of blocks, not from the string's size, since a block takes several
  // bytes in UTF-8.
  bar.append(static_cast<std::size_t>(kBarWidth - length), ' ');
  return bar;
}

std::string Block(const std::string& title, const MarkTally& marks, char point) {
  const MarkStatistics s = marks.Statistics();
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.2f", s.mean);
  std::string out = Fill(TrN("{1}: {2} result, mean {3}, lowest {4}, highest {5}",
                             "{1}: {2} results, mean {3}, lowest {4}, highest {5}",
                             static_cast<unsigned long>(s.count)),
                         {title, std::to_string(s.count), WithDecimalPoint(mean, point),
                          DecimalText(s.lowest, point), DecimalText(s.highest, point)}) +
                    "\n";
  // Marks below zero share the scale with the bands, so their bar cannot outgrow the width.
  int largest = s.belowZero;
  for (int n : s.bands) largest = std::max(largest, n);
  auto line = [&](std::string_view name, int n) {
    char label[16];
    std::snprintf(label, sizeof label, "  %-4s |", std::string(name).c_str());
    out += label + Bar(n, largest) + " " + std::to_string(n) + "\n";
  };
  if (s.belowZero > 0) line("<0", s.belowZero);
  for (std::size_t b = 0; b < s.bands.size(); ++b) line(kBandNames[b], s.bands[b]);
  return out;
}

}  // namespace

void MarkTally::Add(float mark) {
  // The first mark sets both ends; starting from the zeros would leave 0 as the lowest of 3 and 4.
  if (s_.count == 0) s_.lowest = s_.highest = mark;
  ++s_.count;
  sum_ += mark;
  s_.lowest = std::min(s_.lowest, mark);
  s_.highest = std::max(s_.highest, mark);
  // Kept out of the bands, where rounding down would give a negative index.
  if (mark < 0) {
    ++s_.belowZero;
  } else {
    // 5, the highest mark, belongs to the top band.
    const int band = std::min(static_cast<int>(std::floor(mark)), 4);
    ++s_.bands[static_cast<std::size_t>(band)];
  }
}

MarkStatistics MarkTally::Statistics() const {
  MarkStatistics s = s_;
  // With no marks the mean stays 0 instead of dividing by zero.
  if (s.count > 0) s.mean = sum_ / s.count;
  return s;
}

MarkStatistics StatisticsOf(const std::vector<ResultEntry>& entries) {
  MarkTally tally;
  for (const auto& e : entries) tally.Add(e.mark);
  return tally.Statistics();
}

void SummaryTally::Add(const ResultEntry& e) {
  Test& test = tests_[e.test];
  test.all.Add(e.mark);
  const std::string key = keys_.Of(e.group);
  test.groups[key].Add(e.mark);
  spellings_[key].Add(e.group);
}

std::string SummaryTally::Text(char point) const {
  std::string out;
  for (const auto& [test, tally] : tests_) {
    if (!out.empty()) out += "\n";
    const std::string number = std::to_string(test);
    const char* ofGroup = Tr("Test {1}, group {2}");
    const auto& groups = tally.groups;
    const auto spelling = [this](const std::string& key) { return spellings_.at(key).MostUsed(); };
    // With a single group the block for all groups would show the same figures twice.
    if (groups.size() == 1) {
      out += Block(Fill(ofGroup, {number, spelling(groups.begin()->first)}), groups.begin()->second,
                   point);
      continue;
    }
    out += Block(Fill(Tr("Test {1}, all groups"), {number}), tally.all, point);
    // Ordered by ListingKey rather than by the folded key; the tallies are pointed to in tests_,
    // not copied.
    std::map<std::string, std::pair<std::string, const MarkTally*>> listed;
    for (const auto& [key, marks] : groups) {
      std::string shown = spelling(key);
      std::string listing = ListingKey(shown, key);
      listed.emplace(std::move(listing), std::make_pair(std::move(shown), &marks));
    }
    for (const auto& [listing, group] : listed) {
      out.append("\n").append(Block(Fill(ofGroup, {number, group.first}), *group.second, point));
    }
  }
  if (out.empty()) out = std::string(Tr("No results.")) + "\n";
  return out;
}

std::string ResultsSummary(const std::vector<ResultEntry>& entries, char decimalPoint) {
  SummaryTally tally;
  for (const auto& e : entries) tally.Add(e);
  return tally.Text(decimalPoint);
}

}  // namespace exam::admin
