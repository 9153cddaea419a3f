/*
 * Draws one list of columns and its rows in three forms: an aligned terminal table, CSV lines and
 * workbook cells. The terminal table takes two passes: Fit widens the slots over the rows, then
 * Header and AppendRow write with the widths reached, both through Append. The CSV and workbook
 * functions keep no state between calls. Cells are matched to columns by position, a cell beyond
 * the last column is dropped, and the column's kind decides how its cell is written.
 */
#include "admin/core/columns.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "admin/core/csv_cells.h"
#include "admin/core/text_pieces.h"

namespace exam::admin {
namespace {

// Between two columns: spaces.
// Spaces between two columns.
constexpr std::size_t kBetween = 2;

// The text as the output writes it: a number's '.' made point.
void AppendText(std::string& out, const Column& column, std::string_view text, char point) {
  if (column.kind != CellKind::Number || point == '.') {
    out.append(text);
    return;
  }
  // The start is kept so that only this text is changed, not the '.' of cells already in out: with
  // ',' as point, "7.5" goes in as "7,5".
  const std::size_t start = out.size();
  out.append(text);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', point);
}

// n spaces at p; just after them returned.
char* Spaces(char* p, std::size_t n) {
  // The caller must have room for n more bytes; Append's bound on the line provides it.
  std::memset(p, ' ', n);
  return p + n;
}

}  // namespace

// Widths start at the larger of minWidth and the title's characters, so the header fits even
// without rows. The body reads columns_, since the parameter has been moved from.
TextTable::TextTable(std::vector<Column> columns, char decimalPoint)
    : columns_(std::move(columns)), point_(decimalPoint) {
  slots_.reserve(columns_.size());
  for (const Column& c : columns_) {
    const bool ascii = c.kind == CellKind::Number || c.kind == CellKind::Day;
    slots_.push_back({std::max(c.minWidth, Utf8Characters(c.title)), c.align == Align::Right,
                      !ascii, c.kind == CellKind::Number});
  }
}

// Widths only grow. A row that was not fitted is still written whole, but a cell wider than its
// slot pushes the rest of its line to the right.
void TextTable::Fit(std::span<const Cell> row) {
  const std::size_t n = std::min(row.size(), slots_.size());
  for (std::size_t c = 0; c < n; ++c) {
    Slot& slot = slots_[c];
    const std::string_view text = row[c].text;
    // A text of no more bytes than the width has no more characters.
    if (text.size() <= slot.width) continue;
    // "Zoë" in a text column of width 3 gets this far with its 4 bytes, but its 3 characters leave
    // the width at 3.
    slot.width = std::max(slot.width, slot.counted ? Utf8Characters(text) : text.size());
  }
}

std::string TextTable::Header() const {
  std::vector<Cell> titles;
  titles.reserve(columns_.size());
  for (const Column& c : columns_) titles.push_back(Cell{c.title});
  std::string out;
  Append(titles, true, out);
  return out;
}

void TextTable::AppendRow(std::span<const Cell> row, std::string& out) const {
  Append(row, false, out);
}

void TextTable::Append(std::span<const Cell> row, bool titles, std::string& out) const {
  const std::size_t n = std::min(row.size(), slots_.size());
  // A row of the usual size is put together in place and added at once:
  // the results table writes one for every record of a file of any size.
  constexpr std::size_t kRow = 512;
  // An upper bound in bytes: the line end, then for each cell its text, a full slot of padding and
  // the gap. "Ann" and a right-aligned "7.5" in slots of 5 and 4 give 1 + 10 + 9 = 20, while the
  // line takes 12. Nothing below checks for room, so anything more written per cell must be added
  // here.
  std::size_t longest = 1;
  for (std::size_t c = 0; c < n; ++c) longest += row[c].text.size() + slots_[c].width + kBetween;
  char line[kRow];
  std::string longer;
  if (longest > kRow) longer.resize(longest);
  char* const start = longest <= kRow ? line : longer.data();
  char* p = start;
  for (std::size_t c = 0; c < n; ++c) {
    const Slot& slot = slots_[c];
    const std::string_view text = row[c].text;
    // Titles are counted in characters over Number and Day columns too, since a translated title
    // need not be ASCII.
    const std::size_t w = titles || slot.counted ? Utf8Characters(text) : text.size();
    const std::size_t pad = w < slot.width ? slot.width - w : 0;
    if (c > 0) p = Spaces(p, kBetween);
    if (slot.right) p = Spaces(p, pad);
    std::memcpy(p, text.data(), text.size());
    // A number's decimal point, never a title's.
    if (slot.number && !titles && point_ != '.') std::replace(p, p + text.size(), '.', point_);
    p += text.size();
    // The last column's left-aligned cells need no padding.
    if (!slot.right && c + 1 < n) p = Spaces(p, pad);
  }
  while (p > start && p[-1] == ' ') --p;
  *p++ = '\n';
  out.append(start, static_cast<std::size_t>(p - start));
}

std::string CsvHeader(const std::vector<Column>& columns, char delimiter) {
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out.push_back(delimiter);
    out += CsvCell(columns[c].title, delimiter, true);
  }
  return out + "\r\n";
}

void AppendCsvRow(const std::vector<Column>& columns, std::span<const Cell> row, char delimiter,
                  std::string& out) {
  // With ';' "7.5" becomes "7,5"; with ',' the point stays '.'. Either way the point is not the
  // delimiter, so numbers go in without CsvCell's quoting.
  const char point = delimiter == ';' ? ',' : '.';
  for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
    if (c > 0) out.push_back(delimiter);
    const std::string_view text = row[c].text;
    switch (columns[c].kind) {
      case CellKind::Text:
      case CellKind::Typed:
      case CellKind::Lines:
        // A Lines cell with several lines is quoted by CsvCell for its '\n' and so stays one
        // field.
        out += CsvCell(std::string(text), delimiter, columns[c].kind == CellKind::Typed);
        break;
      case CellKind::Number:
      case CellKind::Day:
        AppendText(out, columns[c], text, point);
        break;
    }
  }
  out += "\r\n";
}

std::vector<std::string> SheetHeader(const std::vector<Column>& columns) {
  std::vector<std::string> header;
  header.reserve(columns.size());
  for (const Column& c : columns) header.push_back(c.title);
  return header;
}

std::vector<XlsxCell> SheetRow(const std::vector<Column>& columns, std::span<const Cell> row) {
  std::vector<XlsxCell> cells;
  cells.reserve(row.size());
  for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
    const Cell& cell = row[c];
    switch (columns[c].kind) {
      case CellKind::Text:
      case CellKind::Typed:
      case CellKind::Lines:
        cells.emplace_back(std::string(cell.text));
        break;
      case CellKind::Number:
        // The text only tells whether the cell is blank; the value stored is number. Whoever fills
        // a Cell must set both: "7.5" with number left at 0 stores 0.
        if (cell.text.empty()) {
          cells.emplace_back(std::monostate{});
        } else {
          cells.emplace_back(cell.number);
        }
        break;
      case CellKind::Day:
        if (cell.text.empty()) {
          cells.emplace_back(std::monostate{});
        } else {
          cells.emplace_back(cell.day);
        }
        break;
    }
  }
  return cells;
}

}  // namespace exam::admin
