#include "admin/results_command.h"

#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/results_summary.h"
#include "admin/standard_streams.h"

namespace exam::admin {

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  auto bytes = ReadInput(request.file, error);
  if (!bytes) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  const ResultsLog log = ReadResults(std::move(*bytes));
  Diagnostics damaged;
  for (const auto& d : log.damaged) {
    damaged.Warning(InputName(request.file), d.line, "not a result record, skipped: " + d.reason);
  }
  PrintDiagnostics(damaged, err);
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
  }
  return kExitSuccess;
}

}  // namespace exam::admin
