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

}  // namespace

TextTable::TextTable(std::vector<Column> columns, char decimalPoint)
    : columns_(std::move(columns)), point_(decimalPoint) {
  widths_.reserve(columns_.size());
  for (const Column& c : columns_) widths_.push_back(std::max(c.minWidth, Utf8Characters(c.title)));
}

void TextTable::Fit(std::span<const Cell> row) {
  for (std::size_t c = 0; c < row.size() && c < widths_.size(); ++c) {
    widths_[c] = std::max(widths_[c], Utf8Characters(row[c].text));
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
  const std::size_t start = out.size();
  const std::size_t n = std::min(row.size(), columns_.size());
  for (std::size_t c = 0; c < n; ++c) {
    if (c > 0) out.append(kBetween);
    const std::string_view text = row[c].text;
    const std::size_t w = Utf8Characters(text);
    const std::size_t pad = w < widths_[c] ? widths_[c] - w : 0;
    const bool right = columns_[c].align == Align::Right;
    if (right) out.append(pad, ' ');
    if (titles) {
      out.append(text);
    } else {
      AppendText(out, columns_[c], text, point_);
    }
    // The last column's left-aligned cells need no padding.
    if (!right && c + 1 < n) out.append(pad, ' ');
  }
  while (out.size() > start && out.back() == ' ') out.pop_back();
  out.push_back('\n');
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
