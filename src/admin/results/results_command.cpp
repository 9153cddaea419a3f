#include "admin/results/results_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/results/record_summary.h"
#include "admin/results/result_files.h"
#include "admin/results/workbook.h"

namespace exam::admin {

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  ResultFiles files;
  if (const int status = ReadResultFiles(request.files, files, err); status != kExitSuccess) {
    return status;
  }
  std::string error;
  const auto entries = Filtered(files.entries, request.filter);
  switch (request.view) {
    case ResultsView::Table:
      out << ResultsTable(entries, LocaleDecimalPoint());
      break;
    case ResultsView::Csv:
      out << ResultsCsv(entries, CsvOptions{request.delimiter});
      break;
    case ResultsView::Summary:
      out << ResultsSummary(entries, LocaleDecimalPoint());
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
  command
      .add_option("FILE", options->request.files,
                  Tr("Results files, read in order (several: a server per lab)"))
      ->capture_default_str();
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
