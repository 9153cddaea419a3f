// Cells of the CSV files examctl writes (RFC 4180), for spreadsheets.
#pragma once

#include <string>

namespace exam::admin {

// One CSV cell: quoted when it holds the delimiter, a quote or a line end.
// A cell typed by a student that a spreadsheet would take for a formula
// (=, +, -, @, tab, CR in front) gets a single quote in front.
std::string CsvCell(std::string cell, char delimiter, bool typedByStudent);

// A mark as a CSV cell: the shortest decimal, with the decimal point given
// (',' where the delimiter is ';').
std::string CsvMark(float mark, char decimalPoint);

}  // namespace exam::admin
