#include "admin/results/results_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/file_chunks.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/results/damage_reasons.h"
#include "admin/results/record_summary.h"
#include "admin/results/workbook.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

// The damaged lines of a reading: the first few, and how many in all.
struct Damage {
  std::vector<DamagedLine> shown;
  std::size_t count = 0;

  void Add(const DamagedLine& d) {
    if (shown.size() < kDamagedLinesShown) shown.push_back(d);
    ++count;
  }
};

// Reports the damaged lines on err; false when the file is no results file
// at all (reported as an error).
bool Report(const Damage& damage, bool anyRecord, const std::string& name, std::ostream& err) {
  Diagnostics damaged;
  for (const auto& d : damage.shown) {
    damaged.Warning(
        name, d.line,
        Fill(Tr("not a result record, skipped: {1}"), {TranslatedDamageReason(d.reason)}));
  }
  PrintDiagnostics(damaged, err);
  if (damage.count > damage.shown.size()) {
    const std::size_t rest = damage.count - damage.shown.size();
    if (!anyRecord) {
      PrintError(
          err, Fill(Tr("{1} is not a results file: no line of it is a result record ({2} more not "
                       "shown)"),
                    {name, std::to_string(rest)}));
      return false;
    }
    Diagnostics more;
    more.Note(name, 0,
              Fill(TrN("{1} more damaged line skipped, not shown",
                       "{1} more damaged lines skipped, not shown", rest),
                   {std::to_string(rest)}));
    PrintDiagnostics(more, err);
  }
  return true;
}

// Standard input kept in a private temporary file while it is read, for a
// second reading (the table's column widths come from the first).
class Spool {
 public:
  Spool() {
    path_ = (std::filesystem::temp_directory_path() / "examctl-results-XXXXXX").string();
    fd_ = mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ >= 0) unlink(path_.c_str());
  }
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool() {
    if (fd_ >= 0) close(fd_);
  }
  bool Keep(std::string_view chunk) {
    ok_ = ok_ && fd_ >= 0 && WriteAll(fd_, chunk);
    return ok_;
  }
  // The bytes kept, from the start, by /proc/self/fd.
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
  bool Ok() const { return ok_ && fd_ >= 0 && lseek(fd_, 0, SEEK_SET) == 0; }

 private:
  std::string path_;
  int fd_ = -1;
  bool ok_ = true;
};

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  const std::string name = InputName(request.file);
  const bool standardInput = request.file == kStandardStreamName;
  const ResultsSelection selection(request.filter);
  const CsvOptions csv{request.delimiter};
  Damage damage;
  bool anyRecord = false;
  // What each view keeps while the file is read.
  ResultsTableLayout layout;
  SummaryTally summary;
  std::unique_ptr<SheetWriter> sheet;
  if (request.view == ResultsView::Xlsx)
    sheet = std::make_unique<SheetWriter>(ResultsSheetHeader());
  std::unique_ptr<Spool> spool;
  if (request.view == ResultsView::Table && standardInput) spool = std::make_unique<Spool>();
  std::size_t length = 0;  // bytes read, for the table's second reading

  const ResultsVisitor visitor{[&](const ResultEntry& e) {
                                 // The CSV header goes out with the first record, once the file is
                                 // known to be a results file.
                                 if (!anyRecord && request.view == ResultsView::Csv)
                                   out << ResultsCsvHeader(csv);
                                 anyRecord = true;
                                 if (!selection.Matches(e)) return;
                                 switch (request.view) {
                                   case ResultsView::Table:
                                     layout.Fit(e);
                                     break;
                                   case ResultsView::Csv:
                                     out << ResultsCsvRow(e, csv);
                                     break;
                                   case ResultsView::Summary:
                                     summary.Add(e);
                                     break;
                                   case ResultsView::Xlsx:
                                     sheet->Row(ResultsSheetRow(e));
                                     break;
                                 }
                               },
                               [&damage](const DamagedLine& d) { damage.Add(d); }};
  ResultRecordReader reader(visitor);
  std::string error;
  const bool read = ForEachInputChunk(
      request.file,
      [&](std::string_view chunk) {
        length += chunk.size();
        if (spool && !spool->Keep(chunk)) return false;
        return reader.Feed(chunk);
      },
      error);
  if (!read) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  reader.Finish();
  if (!Report(damage, anyRecord, name, err)) return kExitRefused;

  switch (request.view) {
    case ResultsView::Table: {
      if (spool && !spool->Ok()) {
        PrintError(err, Tr("<stdin>: cannot be read"));
        return kExitFileFailed;
      }
      // The rows, now that the columns' widths are known: the same bytes
      // read again, as far as the first reading went.
      out << layout.Header();
      const ResultsVisitor rows{[&](const ResultEntry& e) {
                                  if (selection.Matches(e)) out << layout.Row(e);
                                },
                                nullptr};
      ResultRecordReader again(rows);
      std::size_t left = length;
      if (!ForEachChunk(
              spool ? spool->Path() : request.file,
              [&](std::string_view chunk) {
                chunk = chunk.substr(0, left);
                left -= chunk.size();
                return again.Feed(chunk) && left > 0;
              },
              error)) {
        PrintError(err, error);
        return kExitFileFailed;
      }
      again.Finish();
      break;
    }
    case ResultsView::Csv:
      if (!anyRecord) out << ResultsCsvHeader(csv);
      break;
    case ResultsView::Summary:
      out << summary.Text();
      break;
    case ResultsView::Xlsx:
      if (!sheet->Finish(request.xlsxFile, error)) {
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
