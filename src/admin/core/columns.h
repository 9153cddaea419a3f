// An output's columns, declared once: each column's title, alignment and
// kind, and each row's cells; the terminal's table, CSV and the workbook
// are drawn from them here (the report page draws its HTML from them
// too). A new column is one more entry in the output's list.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "admin/core/sheet_writer.h"

namespace exam::admin {

enum class Align { Left, Right };

// What a column holds, which decides how each output writes its cells.
enum class CellKind {
  Text,    // examctl's own words, or a file's text no student typed
  Typed,   // typed at a station or into a class list: never a formula in CSV
  Number,  // written with '.', which each output makes its decimal point
  Day,     // yyyy-mm-dd
  Lines,   // examctl's words, a line each ('\n' between): a list on a page
};

struct Column {
  std::string title;  // in the output's language
  Align align = Align::Left;
  CellKind kind = CellKind::Text;
  std::size_t minWidth = 0;  // on the terminal, beside the title's width
};

// One cell: its text as the terminal shows it (a number with '.'), and
// the value a workbook stores for a Number or a Day. A Number or a Day
// without text is a blank cell.
struct Cell {
  std::string_view text;
  double number = 0;
  XlsxDay day{};
};

// The terminal's table: each column as wide as its title and its widest
// cell (in characters), two spaces between columns, each cell aligned as
// its column is; no spaces end a line. Fitted to every row first, then
// giving the header and the rows.
class TextTable {
 public:
  // Numbers with decimalPoint (the locale's, LocaleDecimalPoint).
  explicit TextTable(std::vector<Column> columns, char decimalPoint = '.');
  void Fit(std::span<const Cell> row);
  std::string Header() const;
  void AppendRow(std::span<const Cell> row, std::string& out) const;
  const std::vector<Column>& Columns() const { return columns_; }

 private:
  // What a row needs of each column, side by side.
  struct Slot {
    std::size_t width;
    bool right;
    bool counted;  // characters counted; numbers and days are ASCII
    bool number;
  };
  void Append(std::span<const Cell> row, bool titles, std::string& out) const;

  std::vector<Column> columns_;
  std::vector<Slot> slots_;
  char point_;
};

// A CSV line (RFC 4180, CsvCell; CR LF): texts quoted as they need,
// typed texts never a formula, numbers with ',' where the delimiter is
// ';'. The header is the titles' line, after a UTF-8 byte-order mark.
std::string CsvHeader(const std::vector<Column>& columns, char delimiter);
void AppendCsvRow(const std::vector<Column>& columns, std::span<const Cell> row, char delimiter,
                  std::string& out);

// The titles, and a row's cells as a workbook stores them: texts as text,
// numbers as numbers, days as dates.
std::vector<std::string> SheetHeader(const std::vector<Column>& columns);
std::vector<XlsxCell> SheetRow(const std::vector<Column>& columns, std::span<const Cell> row);

}  // namespace exam::admin
