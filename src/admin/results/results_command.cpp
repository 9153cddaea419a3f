#include "admin/results/results_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/results/damage_reasons.h"
#include "admin/results/record_summary.h"
#include "admin/results/workbook.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  auto bytes = ReadInput(request.file, error);
  if (!bytes) {
    PrintError(err, error);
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
  if (log.damaged.size() > shown) {
    const std::size_t rest = log.damaged.size() - shown;
    if (log.entries.empty()) {
      PrintError(
          err, Fill(Tr("{1} is not a results file: no line of it is a result record ({2} more not "
                       "shown)"),
                    {name, std::to_string(rest)}));
      return kExitRefused;
    }
    Diagnostics more;
    more.Note(name, 0,
              Fill(TrN("{1} more damaged line skipped, not shown",
                       "{1} more damaged lines skipped, not shown", rest),
                   {std::to_string(rest)}));
    PrintDiagnostics(more, err);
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
        PrintError(err, error);
        return kExitFileFailed;
      }
      break;
  }
  return kExitSuccess;
}

CLI::App& AddResultsCommand(CLI::App& app, int& status) {
  struct Options {
    ResultsRequest request;
    TableOutputOptions output;
    bool summary = false;
    SelectionOptions selection;
  };
  auto options = std::make_shared<Options>();
  CLI::App& command =
      AddCommand(app, "results", TrLater("Show the results file (student.rez) in UTF-8"));
  command.add_option("FILE", options->request.file, Tr("Results file"))->capture_default_str();
  AddTableOutputOptions(command, options->output);
  command.add_flag("--summary", options->summary, Tr("Count, mean, lowest, highest and a chart"))
      ->excludes(options->output.csvFlag)
      ->excludes(options->output.xlsxOption);
  AddSelectionOptions(command, options->selection);
  command.callback([options, &command, &status] {
    // A command under results has done the work.
    if (!command.get_subcommands().empty()) return;
    ResultsRequest request = options->request;
    const auto xlsx = options->output.Xlsx();
    request.view = options->output.csv ? ResultsView::Csv
                   : xlsx              ? ResultsView::Xlsx
                   : options->summary  ? ResultsView::Summary
                                       : ResultsView::Table;
    request.delimiter = options->output.Delimiter();
    request.xlsxFile = xlsx.value_or("");
    request.filter.test = options->selection.Test();
    request.filter.group = options->selection.Group();
    status = RunResults(request, std::cout, std::cerr);
  });
  return command;
}

}  // namespace exam::admin
