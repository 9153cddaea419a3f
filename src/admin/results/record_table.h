// The results of "student.rez" as a table for the terminal, as CSV and as
// a workbook, all drawn from one list of columns.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "admin/core/columns.h"
#include "admin/core/group_key.h"
#include "admin/core/sheet_writer.h"
#include "admin/journal/record_reader.h"

namespace exam::admin {

struct ResultsFilter {
  std::optional<int> test;
  std::optional<std::string> group;  // UTF-8; matched by GroupKey
};

// A filter made ready for matching record after record.
class ResultsSelection {
 public:
  explicit ResultsSelection(const ResultsFilter& filter);
  bool Matches(const ResultEntry& entry) const;

 private:
  std::optional<int> test_;
  std::optional<std::string> group_;  // its GroupKey
  mutable GroupKeys keys_;            // of the records' groups
};

std::vector<ResultEntry> Filtered(const std::vector<ResultEntry>& entries,
                                  const ResultsFilter& filter);

// "2026-09-01".
std::string IsoDate(const ResultEntry& entry);

// The results' columns, in the order of every output: surname, group,
// mark, test, date.
std::vector<Column> ResultsColumns();

// A record's cells, made without allocating; they point into it.
class ResultsRowCells {
 public:
  static constexpr std::size_t kColumns = 5;
  explicit ResultsRowCells(const ResultEntry& entry);
  ResultsRowCells(const ResultsRowCells&) = delete;
  ResultsRowCells& operator=(const ResultsRowCells&) = delete;
  std::span<const Cell> Cells() const { return cells_; }

 private:
  // The cells, their texts written into the buffers first.
  std::array<Cell, kColumns> Made(const ResultEntry& entry);

  char mark_[64], test_[16], date_[32];
  std::array<Cell, kColumns> cells_;
};

// Aligned columns (ResultsColumns); UTF-8. Marks are written with
// decimalPoint, the locale's (LocaleDecimalPoint) on a terminal.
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
