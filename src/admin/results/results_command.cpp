/*
 * Shows the chosen records of the results files as a table, CSV, a summary or an xlsx sheet.
 * RunResults hands a callback to ForEachResultFile; the callback drops records outside the
 * selection and feeds the rest to whatever the view keeps. The second half writes the output once
 * the reading has succeeded, so a refused file returns before anything reaches out. Table and CSV
 * rows wait in OutputSpool in between. AddResultsCommand turns the parsed options into the
 * request.
 */
#include "admin/results/results_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/sheet_writer.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"
#include "admin/journal/result_files.h"
#include "admin/results/record_summary.h"
#include "admin/results/record_table.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

// The output, kept in a private temporary file while the results files are
// read: the table's columns' widths are known only at the end, and a file
// refused after others gives no output at all. A table row is the lengths
// of its five texts, two bytes each, then the texts (a record's fields
// are far shorter than 64 KiB: they come from fixed columns of a line).
class OutputSpool {
 public:
  // A failure here is not reported at once: fd_ stays empty, the first Flush then clears ok_, and
  // the ForEach methods return false. The name is removed right after opening, since the open
  // descriptor keeps the data and nothing is left behind however the program ends.
  OutputSpool() {
    std::string path = (std::filesystem::temp_directory_path() / "examctl-rows-XXXXXX").string();
    fd_ = UniqueFd(mkostemp(path.data(), O_CLOEXEC));
    if (fd_) unlink(path.c_str());
  }

  // One spool holds either plain text or table rows, not both: ForEachRow would take the bytes of
  // plain text for lengths.
  void Add(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBuffer) Flush();
  }

  // A table row's texts (as many as the results have columns).
  void Add(std::span<const Cell> row) {
    std::array<std::string_view, kTexts> texts;
    for (std::size_t k = 0; k < kTexts; ++k) texts[k] = row[k].text;
    // A row of the usual size is put together in place and added at once.
    constexpr std::size_t kRow = 512;
    std::size_t size = kHeader;
    // The cut at 0xFFFF, the most two bytes can hold, must be the same here and in the copying
    // below, or size would not match what is written. Five texts of 5, 7, 2, 10 and 1 bytes make
    // 10 + 25 = 35.
    for (const std::string_view text : texts) size += std::min<std::size_t>(text.size(), 0xFFFF);
    char line[kRow];
    std::string longer;
    if (size > kRow) longer.resize(size);
    char* const start = size <= kRow ? line : longer.data();
    char* p = start + kHeader;
    for (std::size_t k = 0; k < kTexts; ++k) {
      const std::string_view text = texts[k].substr(0, 0xFFFF);
      // Low byte first, as ForEachRow reads it: a length of 300 is stored as 44 and 1, and comes
      // back as 44 + 256.
      start[2 * k] = static_cast<char>(text.size() & 0xFF);
      start[2 * k + 1] = static_cast<char>(text.size() >> 8);
      p = std::copy(text.begin(), text.end(), p);
    }
    buffer_.append(start, size);
    if (buffer_.size() >= kBuffer) Flush();
  }

  // What was added, chunk by chunk; false when the file failed.
  bool ForEachChunk(const std::function<void(std::string_view)>& chunk) {
    // The last rows may still be in buffer_, and writing has left the file position at the end, so
    // both steps come before the first read.
    Flush();
    if (!ok_ || lseek(fd_.Get(), 0, SEEK_SET) != 0) return false;
    std::vector<char> buffer(kBuffer);
    for (;;) {
      const ssize_t n = read(fd_.Get(), buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
  }

  // Every table row in the order added; false when the file failed.
  bool ForEachRow(const std::function<void(std::span<const Cell>)>& row) {
    Flush();
    if (!ok_ || lseek(fd_.Get(), 0, SEEK_SET) != 0) return false;
    // The bytes of a row that a read cut in two wait here for the next chunk. The cells given to
    // the callback point into this string, so they hold only during the call.
    std::string carried;
    std::vector<char> chunk(kBuffer);
    std::array<Cell, kTexts> cells;  // the texts only: the table needs no values
    for (;;) {
      const ssize_t n = read(fd_.Get(), chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      // Bytes left over at the end of the file are an unfinished row, which counts as a failure.
      if (n == 0) return carried.empty();
      carried.append(chunk.data(), static_cast<std::size_t>(n));
      std::size_t start = 0;
      while (carried.size() - start >= kHeader) {
        const auto byte = [&carried, start](std::size_t i) {
          // Through unsigned char, because a byte of 0x80 or more in a signed char would widen to
          // a huge length.
          return static_cast<std::size_t>(static_cast<unsigned char>(carried[start + i]));
        };
        std::array<std::size_t, kTexts> sizes{};
        std::size_t size = kHeader;
        for (std::size_t k = 0; k < kTexts; ++k) {
          sizes[k] = byte(2 * k) | byte(2 * k + 1) << 8;
          size += sizes[k];
        }
        if (carried.size() - start < size) break;
        std::size_t at = start + kHeader;
        for (std::size_t k = 0; k < kTexts; ++k) {
          cells[k].text = std::string_view(carried).substr(at, sizes[k]);
          at += sizes[k];
        }
        row(cells);
        start = at;
      }
      // Erased once a chunk and not once a row, since each erase moves all the bytes behind it.
      carried.erase(0, start);
    }
  }

 private:
  static constexpr std::size_t kBuffer = 256 * 1024;
  static constexpr std::size_t kTexts = ResultsRowCells::kColumns;
  static constexpr std::size_t kHeader = 2 * kTexts;

  // A failure sticks: later calls write nothing but still empty the buffer, so memory stays
  // bounded while the remaining files are read.
  void Flush() {
    ok_ = ok_ && fd_ && WriteAll(fd_.Get(), buffer_);
    buffer_.clear();
  }

  UniqueFd fd_;
  bool ok_ = true;
  std::string buffer_;
};

}  // namespace

int RunResults(const ResultsRequest& request, std::ostream& out, std::ostream& err) {
  const ResultsSelection selection(request.filter);
  const std::vector<Column> columns = ResultsColumns();
  const char delimiter = request.delimiter;
  // What each view keeps while the files are read.
  TextTable table(columns, LocaleDecimalPoint());
  SummaryTally summary;
  std::unique_ptr<SheetWriter> sheet;
  if (request.view == ResultsView::Xlsx) {
    sheet = std::make_unique<SheetWriter>(SheetHeader(columns), Tr("Results"));
  }
  std::unique_ptr<OutputSpool> spool;
  if (request.view == ResultsView::Table || request.view == ResultsView::Csv) {
    spool = std::make_unique<OutputSpool>();
  }
  std::string csvRow;
  const auto take = [&](const ResultEntry& e, std::size_t) {
    if (!selection.Matches(e)) return;
    // Handled before the cells are made, as the tally works from the entry itself.
    if (request.view == ResultsView::Summary) {
      summary.Add(e);
      return;
    }
    const ResultsRowCells cells(e);
    switch (request.view) {
      case ResultsView::Table:
        // Fit sees every selected row before the header or a row is laid out; that is why the rows
        // are spooled and not printed here.
        table.Fit(cells.Cells());
        spool->Add(cells.Cells());
        break;
      case ResultsView::Csv:
        csvRow.clear();
        AppendCsvRow(columns, cells.Cells(), delimiter, csvRow);
        spool->Add(csvRow);
        break;
      case ResultsView::Summary:
        break;
      case ResultsView::Xlsx:
        sheet->Row(SheetRow(columns, cells.Cells()));
        break;
    }
  };
  std::vector<std::string> names;
  if (const int status = ForEachResultFile(request.files, take, names, err);
      status != kExitSuccess) {
    return status;
  }

  std::string error;
  switch (request.view) {
    case ResultsView::Table:
    case ResultsView::Csv: {
      const bool isTable = request.view == ResultsView::Table;
      // The header starts the text, so it goes out with the first rows or chunk, or by the last
      // write below when there are none.
      std::string text = isTable ? table.Header() : CsvHeader(columns, delimiter);
      const bool kept = isTable ? spool->ForEachRow([&](std::span<const Cell> row) {
        table.AppendRow(row, text);
        if (text.size() >= 1 << 16) {
          out << text;
          text.clear();
        }
      })
                                : spool->ForEachChunk([&](std::string_view chunk) {
                                    out << text << chunk;
                                    text.clear();
                                  });
      out << text;
      if (!kept) {
        PrintError(err, Tr("the output cannot be kept in a temporary file"));
        return kExitFileFailed;
      }
      break;
    }
    case ResultsView::Summary:
      out << summary.Text(LocaleDecimalPoint());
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
  // Shared with the callback, which runs after this function has returned; the options registered
  // below write into these fields.
  auto options = std::make_shared<Options>();
  CLI::App& command =
      AddCommand(app, "results", TrLater("Show the results file (student.rez) in UTF-8"));
  AddResultFilesArgument(command, options->request.files);
  AddTableOutputOptions(command, options->output);
  // The two options excluded here are taken from options->output, so AddTableOutputOptions has to
  // come first.
  command.add_flag("--summary", options->summary, Tr("Count, mean, lowest, highest and a chart"))
      ->excludes(options->output.csvFlag)
      ->excludes(options->output.xlsxOption);
  AddSelectionOptions(command, options->selection);
  command.callback([options, &command, &status] {
    // A command under results has done the work.
    if (!command.get_subcommands().empty()) return;
    ResultsRequest request = options->request;
    const auto xlsx = options->output.Xlsx();
    // The first match wins, and the table is what remains when no other view was asked for.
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
