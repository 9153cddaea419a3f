// The results of "student.rez" as a table for the terminal and as CSV for
// spreadsheets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "admin/core/csv_cells.h"
#include "admin/core/sheet_writer.h"
#include "admin/journal/record_reader.h"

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

// The texts of a record's row in the table.
struct ResultsTableRow {
  std::string_view surname, group, mark, test, date;
};

// The texts of a record's row, made without allocating.
class ResultsRowTexts {
 public:
  // Marks with decimalPoint.
  explicit ResultsRowTexts(const ResultEntry& entry, char decimalPoint = '.');
  ResultsTableRow Row() const { return {surname_, group_, mark(), test(), date()}; }

 private:
  std::string_view mark() const { return {mark_, markSize_}; }
  std::string_view test() const { return {test_, testSize_}; }
  std::string_view date() const { return {date_, dateSize_}; }

  std::string_view surname_, group_;
  char mark_[64], test_[16], date_[32];
  std::size_t markSize_ = 0, testSize_ = 0, dateSize_ = 0;
};

// The table's columns, as wide as the widest of their cells: fitted to
// every record first, then giving the header and the rows.
class ResultsTableLayout {
 public:
  ResultsTableLayout();
  void Fit(const ResultsTableRow& row);
  std::string Header() const;
  void AppendRow(const ResultsTableRow& row, std::string& out) const;

 private:
  std::size_t surname_, group_, mark_, test_;
};

// Aligned columns: surname, group, mark, test, date; UTF-8. Marks are
// written with decimalPoint, the locale's (LocaleDecimalPoint) on a terminal.
std::string ResultsTable(const std::vector<ResultEntry>& entries, char decimalPoint = '.');

struct CsvOptions {
  char delimiter = ',';  // ';' writes marks with a decimal comma
};

// The header row (after the byte-order mark) and one record's row.
std::string ResultsCsvHeader(const CsvOptions& options);
std::string ResultsCsvRow(const ResultEntry& entry, const CsvOptions& options);

// RFC 4180 (CsvCell): a UTF-8 byte-order mark, a header row, CR LF line
// ends. A surname or group that a spreadsheet would take for a formula
// gets a single quote in front; marks stay numbers.
std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options);

// The results sheet's header and one record's row.
std::vector<std::string> ResultsSheetHeader();
std::vector<XlsxCell> ResultsSheetRow(const ResultEntry& entry);

}  // namespace exam::admin
