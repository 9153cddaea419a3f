// The results as an Excel workbook (libxlsxwriter): marks and test numbers
// as numbers, dates as dates, surnames and groups as text that is never a
// formula, a header row, column widths and an autofilter.
#pragma once

#include <string>
#include <vector>

#include "admin/results_reader.h"

namespace exam::admin {

// Writes the workbook to path ("-": standard output), replacing the file
// in one step. Returns false with the reason in error.
bool WriteResultsXlsx(const std::vector<ResultEntry>& entries, const std::string& path,
                      std::string& error);

}  // namespace exam::admin
