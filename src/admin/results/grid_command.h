// `examctl results grid`: the gradebook, students down and tests across, for
// the terminal, CSV (which Moodle's grade import reads) or a workbook.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/results/gradebook.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct GridRequest {
  std::vector<std::string> results = {"student.rez"};
  std::optional<std::string> roster;
  GradebookRequest book;
  bool csv = false;
  char delimiter = ',';
  std::optional<std::string> xlsxFile;  // "-" is standard output
};

int RunResultsGrid(const GridRequest& request, std::ostream& out, std::ostream& err);

// The gradebook as aligned columns (UTF-8, marks with decimalPoint, the
// locale's on a terminal), and as CSV with a byte-order mark, marks with a
// decimal comma when the delimiter is ';'.
std::string GradebookTable(const Gradebook& book, char decimalPoint = '.');
std::string GradebookCsv(const Gradebook& book, char delimiter);

// The command and its options, under results; the exit status goes to status.
void AddGridCommand(CLI::App& results, int& status);

}  // namespace exam::admin
