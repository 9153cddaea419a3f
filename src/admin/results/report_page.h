// The results report: one self-contained HTML page (inline CSS and SVG, no
// scripts, nothing fetched) that a teacher opens in a browser and prints.
#pragma once

#include <string>
#include <vector>

#include "admin/results/items_analysis.h"
#include "admin/results/record_reader.h"
#include "admin/results/report_texts.h"

namespace exam::admin {

struct ReportInput {
  std::vector<ResultEntry> results;
  std::vector<TestItems> items;  // empty without a journal
  std::string sources;           // the files it was made from, for the page's header
  std::string made;              // when, as the page shows it
};

// Per test (each on a page of its own in print): per group and for all
// groups the count, mean, median, lowest and highest mark, a histogram of
// the marks, and the students with their marks; then, with the journal,
// the item analysis of the test, flagged questions first, each with a bar
// per answer and the right answer marked.
std::string ReportPage(const ReportInput& input, const ReportTexts& texts);

}  // namespace exam::admin
