#include "admin/core/csv_cells.h"

#include <string_view>

#include "admin/core/number_format.h"

namespace exam::admin {

// A cell that a spreadsheet would take for a formula gets a single quote in
// front and is quoted as a whole, as OWASP advises against CSV injection.
std::string CsvCell(std::string cell, char delimiter, bool typedByStudent) {
  const bool inert = typedByStudent && !cell.empty() &&
                     std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
  if (inert) cell.insert(0, 1, '\'');
  const bool quote =
      inert || cell.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos;
  if (!quote) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string CsvMark(float mark, char decimalPoint) { return DecimalText(mark, decimalPoint); }

}  // namespace exam::admin
