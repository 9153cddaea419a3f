// The results of "student.rez" as a table for the terminal and as CSV for
// spreadsheets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "admin/results/record_reader.h"

namespace exam::admin {

struct ResultsFilter {
  std::optional<int> test;
  std::optional<std::string> group;  // UTF-8; Latin and Cyrillic letters match in either case
};

// A filter made ready for matching record after record.
class ResultsSelection {
 public:
  explicit ResultsSelection(const ResultsFilter& filter);
  bool Matches(const ResultEntry& entry) const;

 private:
  std::optional<int> test_;
  std::optional<std::string> group_;  // folded
};

std::vector<ResultEntry> Filtered(const std::vector<ResultEntry>& entries,
                                  const ResultsFilter& filter);

// "2026-09-01".
std::string IsoDate(const ResultEntry& entry);

// The table's columns, as wide as the widest of their cells: fitted to
// every record first, then giving the header and the rows.
class ResultsTableLayout {
 public:
  ResultsTableLayout();
  void Fit(const ResultEntry& entry);
  std::string Header() const;
  std::string Row(const ResultEntry& entry) const;

 private:
  std::string Line(std::string surname, std::string group, std::string mark, std::string test,
                   std::string date) const;

  std::size_t surname_, group_, mark_, test_;
};

// Aligned columns: surname, group, mark, test, date; UTF-8.
std::string ResultsTable(const std::vector<ResultEntry>& entries);

struct CsvOptions {
  char delimiter = ',';  // ';' writes marks with a decimal comma
};

// RFC 4180: a UTF-8 byte-order mark, a header row, CR LF line ends, cells
// quoted when they hold the delimiter, a quote or a line end. A surname or
// group that a spreadsheet would take for a formula (=, +, -, @, tab, CR in
// front) gets a single quote in front; marks stay numbers.
// One CSV cell: quoted when it holds the delimiter, a quote or a line end.
// A cell typed by a student that a spreadsheet would take for a formula
// (=, +, -, @, tab, CR in front) gets a single quote in front.
std::string CsvCell(std::string cell, char delimiter, bool typedByStudent);

// The header row (after the byte-order mark) and one record's row.
std::string ResultsCsvHeader(const CsvOptions& options);
std::string ResultsCsvRow(const ResultEntry& entry, const CsvOptions& options);

std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options);

}  // namespace exam::admin
