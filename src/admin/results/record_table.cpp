/*
 * Filters result entries and writes them as a text table, CSV or sheet rows. Every output takes
 * its columns from ResultsColumns and its cells from a ResultsRowCells, so the order in Made has
 * to follow the order of the columns. The row objects are temporaries that hold the texts of mark,
 * test and date, and last just until the row has been measured or written.
 */
#include "admin/results/record_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "admin/core/group_key.h"
#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "base/number_text.h"

namespace exam::admin {

ResultsSelection::ResultsSelection(const ResultsFilter& filter) : test_(filter.test) {
  // Groups are typed at the station in many ways: both sides are folded.
  if (filter.group) group_ = GroupKey(*filter.group);
}

bool ResultsSelection::Matches(const ResultEntry& e) const {
  // Checked first, so a record of another test does not have its group folded.
  if (test_ && e.test != *test_) return false;
  return !group_ || keys_.Of(e.group) == *group_;
}

std::vector<ResultEntry> Filtered(const std::vector<ResultEntry>& entries,
                                  const ResultsFilter& filter) {
  const ResultsSelection selection(filter);
  std::vector<ResultEntry> out;
  for (const auto& e : entries) {
    if (selection.Matches(e)) out.push_back(e);
  }
  return out;
}

namespace {

// "2026-09-01" into out (room for 32), its length returned.
std::size_t WriteIsoDate(const ResultEntry& e, char* out) {
  // Within these ranges each division below gives a single digit; other values would yield
  // characters that are not digits, so they go to snprintf.
  if (e.year >= 0 && e.year <= 9999 && e.month >= 0 && e.month <= 99 && e.day >= 0 && e.day <= 99) {
    // The record's four-digit year and two-digit month and day, without
    // printf: a results file has a date a line.
    const int digits[] = {e.year / 1000, e.year / 100 % 10, e.year / 10 % 10, e.year % 10,
                          e.month / 10,  e.month % 10,      e.day / 10,       e.day % 10};
    // Each d takes the next digit: 2026, 9, 1 gives 2 0 2 6, 0 9, 0 1 and so "2026-09-01".
    const std::string_view layout = "dddd-dd-dd";
    std::size_t d = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      out[i] = layout[i] == 'd' ? static_cast<char>('0' + digits[d++]) : '-';
    }
    return layout.size();
  }
  const int n = std::snprintf(out, 32, "%04d-%02d-%02d", e.year, e.month, e.day);
  // snprintf returns the length it wanted to write, or a negative number on failure; the buffer
  // holds at most 31 characters before its terminator.
  return static_cast<std::size_t>(std::clamp(n, 0, 31));
}

// A mark's text; marks repeat, so the last few texts are kept.
std::string_view MarkText(float mark) {
  struct Kept {
    std::uint32_t bits = 0;
    bool set = false;
    std::string text;
  };
  // One set per thread, so no lock is needed. The 64 slots match the six bits that a shift by 26
  // leaves of 32. A returned view points into its slot and holds until another mark of the same
  // thread replaces the text there.
  static thread_local std::array<Kept, 64> kept;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &mark, sizeof bits);
  // Fibonacci hashing: the top bits of the product spread marks whose low
  // bits are all zero (5, 4.5, 3) over the slots.
  Kept& k = kept[(bits * 2654435769U) >> 26];
  // The flag is needed because an unused slot has bits 0, the same as the mark 0.
  if (!k.set || k.bits != bits) {
    k.bits = bits;
    k.set = true;
    k.text = DecimalText(mark);
  }
  return k.text;
}

}  // namespace

std::string IsoDate(const ResultEntry& e) {
  char text[32];
  return std::string(text, WriteIsoDate(e, text));
}

std::vector<Column> ResultsColumns() {
  // The test's column is as wide as four digits whatever its title.
  return {{Tr("Surname"), Align::Left, CellKind::Typed},
          {Tr("Group"), Align::Left, CellKind::Typed},
          {Tr("Mark"), Align::Right, CellKind::Number},
          {Tr("Test"), Align::Right, CellKind::Number, 4},
          {Tr("Date"), Align::Left, CellKind::Day}};
}

ResultsRowCells::ResultsRowCells(const ResultEntry& e) : cells_(Made(e)) {}

// Runs while cells_ is being initialized and fills the buffers declared before it. Surname and
// group get no buffer here, so the entry should stay alive as long as the cells are used.
std::array<Cell, ResultsRowCells::kColumns> ResultsRowCells::Made(const ResultEntry& e) {
  const std::string_view mark = MarkText(e.mark);
  const std::size_t markSize = std::min(mark.size(), sizeof mark_);
  // Copied out of the kept texts, since a later mark may take over the slot; a text longer than
  // the buffer is cut.
  std::copy_n(mark.begin(), markSize, mark_);
  // to_chars writes no terminator, so the length comes from the end pointer; a 32-bit int needs at
  // most 11 of the 16 characters.
  const auto testSize =
      static_cast<std::size_t>(std::to_chars(test_, test_ + sizeof test_, e.test).ptr - test_);
  const std::size_t dateSize = WriteIsoDate(e, date_);
  return {Cell{e.surname}, Cell{e.group}, Cell{{mark_, markSize}, static_cast<double>(e.mark)},
          Cell{{test_, testSize}, static_cast<double>(e.test)},
          Cell{{date_, dateSize}, 0, XlsxDay{e.year, e.month, e.day}}};
}

std::string ResultsTable(const std::vector<ResultEntry>& entries, char decimalPoint) {
  TextTable table(ResultsColumns(), decimalPoint);
  // A first pass over every row, because the widths must be known before the header is drawn.
  for (const auto& e : entries) table.Fit(ResultsRowCells(e).Cells());
  std::string out = table.Header();
  for (const auto& e : entries) table.AppendRow(ResultsRowCells(e).Cells(), out);
  return out;
}

std::string ResultsCsvHeader(const CsvOptions& options) {
  return CsvHeader(ResultsColumns(), options.delimiter);
}

std::string ResultsCsvRow(const ResultEntry& e, const CsvOptions& options) {
  std::string out;
  AppendCsvRow(ResultsColumns(), ResultsRowCells(e).Cells(), options.delimiter, out);
  return out;
}

std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options) {
  // Made once for all rows, whereas ResultsCsvRow builds the columns again at each call.
  const std::vector<Column> columns = ResultsColumns();
  std::string out = CsvHeader(columns, options.delimiter);
  for (const auto& e : entries)
    AppendCsvRow(columns, ResultsRowCells(e).Cells(), options.delimiter, out);
  return out;
}

std::vector<std::string> ResultsSheetHeader() { return SheetHeader(ResultsColumns()); }

std::vector<XlsxCell> ResultsSheetRow(const ResultEntry& e) {
  return SheetRow(ResultsColumns(), ResultsRowCells(e).Cells());
}

}  // namespace exam::admin
