// `examctl results`: the results file as a table, CSV or a summary.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "admin/results/record_table.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

enum class ResultsView { Table, Csv, Summary, Xlsx };

struct ResultsRequest {
  std::vector<std::string> files = {"student.rez"};
  ResultsView view = ResultsView::Table;
  char delimiter = ',';
  std::string xlsxFile;  // for ResultsView::Xlsx; "-" is standard output
  ResultsFilter filter;
};

// The files are read in order. Damaged lines are reported on err (the first
// ten of a file, then their count) and skipped; they do not change the exit
// status unless no line of a file is a record and more than ten are
// damaged: then it is not a results file.
int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err);

// The command and its options; the exit status goes to status. Returns the
// command, under which results items and results student go.
CLI::App& AddResultsCommand(CLI::App& app, int& status);

}  // namespace exam::admin
