#include "admin/results_command.h"

#include <algorithm>

#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/results_summary.h"
#include "admin/results_xlsx.h"
#include "admin/standard_streams.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  auto bytes = ReadInput(request.file, error);
  if (!bytes) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  const ResultsLog log = ReadResults(std::move(*bytes));
  const std::string name = InputName(request.file);
  Diagnostics damaged;
  const std::size_t shown = std::min(log.damaged.size(), kDamagedLinesShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& d = log.damaged[i];
    damaged.Warning(name, d.line, "not a result record, skipped: " + d.reason);
  }
  PrintDiagnostics(damaged, err);
  if (log.damaged.size() > shown) {
    const std::size_t rest = log.damaged.size() - shown;
    if (log.entries.empty()) {
      err << "examctl: error: " << name << " is not a results file: no line of it is a result "
          << "record (" << rest << " more not shown)\n";
      return kExitRefused;
    }
    err << name << ": note: " << rest << " more damaged line" << (rest == 1 ? "" : "s")
        << " skipped, not shown\n";
  }
  const auto entries = Filtered(log.entries, request.filter);
  switch (request.view) {
    case ResultsView::Table:
      out << ResultsTable(entries);
      break;
    case ResultsView::Csv:
      out << ResultsCsv(entries, CsvOptions{request.delimiter});
      break;
    case ResultsView::Summary:
      out << ResultsSummary(entries);
      break;
    case ResultsView::Xlsx:
      if (!WriteResultsXlsx(entries, request.xlsxFile, error)) {
        err << "examctl: error: " << error << "\n";
        return kExitFileFailed;
      }
      break;
  }
  return kExitSuccess;
}

}  // namespace exam::admin
