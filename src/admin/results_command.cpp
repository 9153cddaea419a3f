/*
 * Reads and parses the whole results input, reports the damaged lines on err, then narrows the
 * good entries by the filter and hands them to one of four renderers. The damage is judged before
 * the filter is applied and before anything goes to out, so a refused input leaves out empty.
 */
#include "admin/results_command.h"

#include <algorithm>

#include "admin/damage_reasons.h"
#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/results_summary.h"
#include "admin/results_xlsx.h"
#include "admin/standard_streams.h"
#include "admin/translation.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  auto bytes = ReadInput(request.file, error);
  if (!bytes) {
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  const ResultsLog log = ReadResults(std::move(*bytes));
  const std::string name = InputName(request.file);
  Diagnostics damaged;
  const std::size_t shown = std::min(log.damaged.size(), kDamagedLinesShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& d = log.damaged[i];
    damaged.Warning(
        name, d.line,
        Fill(Tr("not a result record, skipped: {1}"), {TranslatedDamageReason(d.reason)}));
  }
  PrintDiagnostics(damaged, err);
  // With 25 damaged lines, 10 have been printed and rest is 15. Ten or fewer never get here, so a
  // short input without a single record goes on to the view instead of being refused.
  if (log.damaged.size() > shown) {
    const std::size_t rest = log.damaged.size() - shown;
    if (log.entries.empty()) {
      err << Tr("examctl: error: ")
          << Fill(Tr("{1} is not a results file: no line of it is a result record ({2} more not "
                     "shown)"),
                  {name, std::to_string(rest)})
          << "\n";
      return kExitRefused;
    }
    // A fresh collection, because damaged has already been printed.
    Diagnostics more;
    more.Note(name, 0,
              Fill(TrN("{1} more damaged line skipped, not shown",
                       "{1} more damaged lines skipped, not shown", rest),
                   {std::to_string(rest)}));
    PrintDiagnostics(more, err);
  }
  // A filter that matches nothing is not an error: the view simply gets an empty list.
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
      // This view does not use out: it opens its own output from xlsxFile, so it is the only one
      // whose failure is turned into an exit status.
      if (!WriteResultsXlsx(entries, request.xlsxFile, error)) {
        err << Tr("examctl: error: ") << error << "\n";
        return kExitFileFailed;
      }
      break;
  }
  return kExitSuccess;
}

}  // namespace exam::admin
