// The results report: one self-contained HTML page (inline CSS and SVG, no
// scripts, nothing fetched) that a teacher opens in a browser and prints.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "admin/core/group_key.h"
#include "admin/journal/record_reader.h"
#include "admin/report/report_texts.h"
#include "admin/results/gradebook.h"
#include "admin/results/items_analysis.h"
#include "admin/results/record_summary.h"

namespace exam::admin {

// Marks counted by value: their exact median.
class MarkCounts {
 public:
  void Add(float mark);
  double Median() const;

 private:
  std::map<float, int> counts_;
  int count_ = 0;
  int unordered_ = 0;  // not numbers ("nan"): after every number
};

// What the page shows of the results, gathered record by record: per test
// and group the figures of the marks, and a row per record for the
// students' table, the one part that grows with the file (names are kept
// once each).
class ReportResults {
 public:
  struct Row {
    std::uint32_t surname = 0, group = 0;  // names; the group's GroupKey
    float mark = 0;
    int year = 0, month = 0, day = 0;
  };
  struct Marks {
    MarkTally tally;
    MarkCounts counts;
  };
  struct Test {
    Marks all;
    std::map<std::string, Marks> groups;  // by GroupKey
    std::vector<Row> rows;                // in the order of the file
  };

  void Add(const ResultEntry& entry);
  // Every record in memory at once, in place of what was added.
  ReportResults& operator=(const std::vector<ResultEntry>& entries);
  const std::map<int, Test>& Tests() const { return tests_; }
  const std::string& Name(std::uint32_t name) const { return names_[name]; }
  // A group as the class list spells it: shown so whatever its records say.
  void ListGroup(const std::string& spelling);
  // A group (by its GroupKey) as the class list or else most of its
  // records spell it.
  std::string ShownGroup(const std::string& key) const;
  // Each name's place among all names in the order of their bytes.
  std::vector<std::uint32_t> NameOrder() const;
  // Each group's place (by the name of its key) in the order groups are
  // listed (ListingKey); 0 for the other names.
  std::vector<std::uint32_t> GroupOrder() const;

 private:
  std::uint32_t NameOf(const std::string& text);

  std::map<int, Test> tests_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> nameIndex_;
  std::map<std::string, GroupSpellings> spellings_;  // by GroupKey, of every test
  GroupKeys keys_;
};

struct ReportInput {
  ReportResults results;
  std::vector<TestItems> items;        // empty without a journal
  std::string sources;                 // the files it was made from, for the page's header
  bool noJournal = false;              // no journal was beside the results: the header says so
  std::string made;                    // when, as the page shows it
  std::optional<Gradebook> gradebook;  // with a class list
};

// Per test (each on a page of its own in print): per group and for all
// groups the count, mean, median, lowest and highest mark, a histogram of
// the marks, and the students with their marks; then, with the journal,
// the item analysis of the test, flagged questions first, each with a bar
// per answer and the right answer marked. With a class list, first the
// gradebook group by group, students without a result plainly marked.
// The page goes to write piece by piece.
void WriteReportPage(const ReportInput& input, const ReportTexts& texts,
                     const std::function<void(std::string_view)>& write);
std::string ReportPage(const ReportInput& input, const ReportTexts& texts);

}  // namespace exam::admin
