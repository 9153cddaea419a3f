#include "admin/core/columns.h"

#include <algorithm>
#include <utility>

#include "admin/core/csv_cells.h"
#include "admin/core/text_pieces.h"

namespace exam::admin {
namespace {

constexpr std::string_view kBetween = "  ";

// The text as the output writes it: a number's '.' made point.
void AppendText(std::string& out, const Column& column, std::string_view text, char point) {
  if (column.kind != CellKind::Number || point == '.') {
    out.append(text);
    return;
  }
  const std::size_t start = out.size();
  out.append(text);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '.', point);
}

// A cell's width on the terminal: numbers and days are ASCII.
std::size_t Width(const Column& column, std::string_view text) {
  return column.kind == CellKind::Number || column.kind == CellKind::Day ? text.size()
                                                                         : Utf8Characters(text);
}

}  // namespace

TextTable::TextTable(std::vector<Column> columns, char decimalPoint)
    : columns_(std::move(columns)), point_(decimalPoint) {
  widths_.reserve(columns_.size());
  for (const Column& c : columns_) widths_.push_back(std::max(c.minWidth, Utf8Characters(c.title)));
}

void TextTable::Fit(std::span<const Cell> row) {
  const std::size_t n = std::min(row.size(), widths_.size());
  for (std::size_t c = 0; c < n; ++c) {
    widths_[c] = std::max(widths_[c], Width(columns_[c], row[c].text));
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
  const std::size_t n = std::min(row.size(), columns_.size());
  // A row of the usual size is put together in place and added at once:
  // the results table writes one for every record of a file of any size.
  constexpr std::size_t kRow = 512;
  std::size_t longest = 1;
  for (std::size_t c = 0; c < n; ++c) longest += row[c].text.size() + widths_[c] + kBetween.size();
  char line[kRow];
  std::string longer;
  if (longest > kRow) longer.resize(longest);
  char* const start = longest <= kRow ? line : longer.data();
  char* p = start;
  for (std::size_t c = 0; c < n; ++c) {
    if (c > 0) p = std::copy(kBetween.begin(), kBetween.end(), p);
    const Column& column = columns_[c];
    const std::string_view text = row[c].text;
    const std::size_t w = titles ? Utf8Characters(text) : Width(column, text);
    const std::size_t pad = w < widths_[c] ? widths_[c] - w : 0;
    const bool right = column.align == Align::Right;
    if (right) p = std::fill_n(p, pad, ' ');
    char* const at = p;
    p = std::copy(text.begin(), text.end(), p);
    // A number's decimal point, never a title's.
    if (!titles && column.kind == CellKind::Number && point_ != '.')
      std::replace(at, p, '.', point_);
    // The last column's left-aligned cells need no padding.
    if (!right && c + 1 < n) p = std::fill_n(p, pad, ' ');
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
  const char point = delimiter == ';' ? ',' : '.';
  for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
    if (c > 0) out.push_back(delimiter);
    const std::string_view text = row[c].text;
    switch (columns[c].kind) {
      case CellKind::Text:
      case CellKind::Typed:
      case CellKind::Lines:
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
