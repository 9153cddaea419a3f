#include "admin/results/results_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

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

// The table's rows, kept in a private temporary file while the results
// file is read: the columns' widths are known only at its end. A row is
// its five texts, each ended by a NUL (text from CP866 has none).
class RowSpool {
 public:
  RowSpool() {
    std::string path = (std::filesystem::temp_directory_path() / "examctl-rows-XXXXXX").string();
    fd_ = mkostemp(path.data(), O_CLOEXEC);
    if (fd_ >= 0) unlink(path.c_str());
  }
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;
  ~RowSpool() {
    if (fd_ >= 0) close(fd_);
  }

  void Add(const ResultsTableRow& row) {
    for (const std::string_view text : {row.surname, row.group, row.mark, row.test, row.date}) {
      buffer_.append(text);
      buffer_.push_back('\0');
    }
    if (buffer_.size() >= kBuffer) Flush();
  }

  // Every row in the order added; false when the file failed.
  bool ForEachRow(const std::function<void(const ResultsTableRow&)>& row) {
    Flush();
    if (!ok_ || lseek(fd_, 0, SEEK_SET) != 0) return false;
    std::string carried;
    std::vector<char> chunk(kBuffer);
    for (;;) {
      const ssize_t n = read(fd_, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return carried.empty();
      carried.append(chunk.data(), static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (;;) {
        std::array<std::string_view, 5> texts;
        std::size_t at = start;
        std::size_t k = 0;
        for (; k < texts.size(); ++k) {
          const std::size_t end = carried.find('\0', at);
          if (end == std::string::npos) break;
          texts[k] = std::string_view(carried).substr(at, end - at);
          at = end + 1;
        }
        if (k < texts.size()) break;
        row({texts[0], texts[1], texts[2], texts[3], texts[4]});
        start = at;
      }
      carried.erase(0, start);
    }
  }

 private:
  static constexpr std::size_t kBuffer = 256 * 1024;

  void Flush() {
    ok_ = ok_ && fd_ >= 0 && WriteAll(fd_, buffer_);
    buffer_.clear();
  }

  int fd_ = -1;
  bool ok_ = true;
  std::string buffer_;
};

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  const std::string name = InputName(request.file);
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
  std::unique_ptr<RowSpool> rows;
  if (request.view == ResultsView::Table) rows = std::make_unique<RowSpool>();

  const auto take = [&](const ResultEntry& e) {
    // The CSV header goes out with the first record, once the file is
    // known to be a results file.
    if (!anyRecord && request.view == ResultsView::Csv) out << ResultsCsvHeader(csv);
    anyRecord = true;
    if (!selection.Matches(e)) return;
    switch (request.view) {
      case ResultsView::Table: {
        const ResultsRowTexts texts(e);
        layout.Fit(texts.Row());
        rows->Add(texts.Row());
        break;
      }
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
  };
  const ResultsVisitor visitor{take, [&damage](const DamagedLine& d) { damage.Add(d); }};
  ResultRecordReader reader(visitor);
  std::string error;
  const bool read = ForEachInputChunk(
      request.file, [&reader](std::string_view chunk) { return reader.Feed(chunk); }, error);
  if (!read) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  reader.Finish();
  if (!Report(damage, anyRecord, name, err)) return kExitRefused;

  switch (request.view) {
    case ResultsView::Table: {
      std::string text = layout.Header();
      const bool kept = rows->ForEachRow([&](const ResultsTableRow& row) {
        layout.AppendRow(row, text);
        if (text.size() >= 1 << 16) {
          out << text;
          text.clear();
        }
      });
      out << text;
      if (!kept) {
        PrintError(err, Tr("the table cannot be kept in a temporary file"));
        return kExitFileFailed;
      }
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
