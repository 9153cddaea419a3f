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

std::string Bar(int count, int largest) {
  const int length =
      largest == 0
          ? 0
          : static_cast<int>(std::lround(static_cast<double>(count) * kBarWidth / largest));
  std::string bar;
  for (int i = 0; i < length; ++i) bar += kBlock;
  bar.append(static_cast<std::size_t>(kBarWidth - length), ' ');
  return bar;
}

std::string Block(const std::string& title, const std::vector<ResultEntry>& entries) {
  const MarkStatistics s = StatisticsOf(entries);
  char mean[32];
  std::snprintf(mean, sizeof mean, "%.2f", s.mean);
  std::string out =
      Fill(TrN("{1}: {2} result, mean {3}, lowest {4}, highest {5}",
               "{1}: {2} results, mean {3}, lowest {4}, highest {5}",
               static_cast<unsigned long>(s.count)),
           {title, std::to_string(s.count), mean, DecimalText(s.lowest), DecimalText(s.highest)}) +
      "\n";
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

MarkStatistics StatisticsOf(const std::vector<ResultEntry>& entries) {
  MarkStatistics s;
  if (entries.empty()) return s;
  s.lowest = s.highest = entries.front().mark;
  double sum = 0;
  for (const auto& e : entries) {
    ++s.count;
    sum += e.mark;
    s.lowest = std::min(s.lowest, e.mark);
    s.highest = std::max(s.highest, e.mark);
    if (e.mark < 0) {
      ++s.belowZero;
    } else {
      // 5, the highest mark, belongs to the top band.
      const int band = std::min(static_cast<int>(std::floor(e.mark)), 4);
      ++s.bands[static_cast<std::size_t>(band)];
    }
  }
  s.mean = sum / s.count;
  return s;
}

std::string ResultsSummary(const std::vector<ResultEntry>& entries) {
  std::map<int, std::map<std::string, std::vector<ResultEntry>>> byTest;
  std::map<int, std::vector<ResultEntry>> allOfTest;
  for (const auto& e : entries) {
    byTest[e.test][e.group].push_back(e);
    allOfTest[e.test].push_back(e);
  }
  std::string out;
  for (const auto& [test, groups] : byTest) {
    if (!out.empty()) out += "\n";
    const std::string number = std::to_string(test);
    const char* ofGroup = Tr("Test {1}, group {2}");
    if (groups.size() == 1) {
      out += Block(Fill(ofGroup, {number, groups.begin()->first}), groups.begin()->second);
      continue;
    }
    out += Block(Fill(Tr("Test {1}, all groups"), {number}), allOfTest[test]);
    for (const auto& [group, results] : groups) {
      out += "\n" + Block(Fill(ofGroup, {number, group}), results);
    }
  }
  if (out.empty()) out = std::string(Tr("No results.")) + "\n";
  return out;
}

}  // namespace exam::admin
