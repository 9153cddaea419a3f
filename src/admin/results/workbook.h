// The results as an Excel workbook (libxlsxwriter): marks and test numbers
// as numbers, dates as dates, surnames and groups as text that is never a
// formula, a header row, column widths and an autofilter.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "admin/results/record_reader.h"

namespace exam::admin {

struct XlsxDay {
  int year = 0;
  int month = 0;
  int day = 0;
};

// A cell of a sheet: empty, text (stored as text, never a formula), a
// number or a day.
using XlsxCell = std::variant<std::monostate, std::string, double, XlsxDay>;

// Writes one sheet to path ("-": standard output), replacing the file in
// one step: the header in bold, frozen and filtered, then the rows, each
// column as wide as its texts. Returns false with the reason in error.
bool WriteSheetXlsx(const std::vector<std::string>& header,
                    const std::vector<std::vector<XlsxCell>>& rows, const std::string& path,
                    std::string& error);

// Writes the workbook to path ("-": standard output), replacing the file
// in one step. Returns false with the reason in error.
bool WriteResultsXlsx(const std::vector<ResultEntry>& entries, const std::string& path,
                      std::string& error);

}  // namespace exam::admin
