/*
 * Reads result files into a gradebook and writes it as a terminal table, CSV or a workbook.
 * RunResultsGrid loads the class list, feeds the records to a builder and finishes the book before
 * it writes anything. The writers take their columns from GradebookColumns and their cells from
 * GradebookCells for the same kind of output, which keeps marks under their titles. AddGridCommand
 * fills the request from the command line and starts the run from a callback.
 */
#include "admin/results/grid_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "admin/core/columns.h"
#include "admin/core/command_line.h"
#include "admin/core/command_options.h"
#include "admin/core/csv_cells.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/number_format.h"
#include "admin/core/sheet_writer.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/result_files.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

// The CSV and workbook writers use these titles too. The title of a test is a function because the
// test numbers are known only from the book.
GradebookWords TerminalWords() {
  return {Tr("Surname"), Tr("First name"), Tr("Group"),
          [](int test) { return Fill(Tr("Test {1}"), {std::to_string(test)}); }};
}

}  // namespace

std::string GradebookTable(const Gradebook& book, char decimalPoint) {
  constexpr GradebookOutput kOutput = GradebookOutput::Terminal;
  TextTable table(GradebookColumns(book, kOutput, TerminalWords()), decimalPoint);
  // The rows of both blocks are measured before the header is laid out, so students not on the
  // list line up under the same columns. The cells object is a temporary that lives to the end of
  // the statement: the span from Cells() may be used within the call but not kept after it.
  for (const auto* rows : {&book.rows, &book.notListed}) {
    for (const auto& row : *rows) table.Fit(GradebookCells(book, kOutput, row).Cells());
  }
  std::string out = table.Header();
  for (const auto& row : book.rows)
    table.AppendRow(GradebookCells(book, kOutput, row).Cells(), out);
  if (!book.notListed.empty()) {
    out += "\n" + std::string(Tr("Not on the class list:")) + "\n";
    for (const auto& row : book.notListed) {
      table.AppendRow(GradebookCells(book, kOutput, row).Cells(), out);
    }
  }
  // Rows without marks still count as rows; the message needs both blocks to be empty.
  if (book.rows.empty() && book.notListed.empty()) out += std::string(Tr("No results.")) + "\n";
  return out;
}

std::string GradebookCsv(const Gradebook& book, char delimiter) {
  constexpr GradebookOutput kOutput = GradebookOutput::Sheet;
  const std::vector<Column> columns = GradebookColumns(book, kOutput, TerminalWords());
  std::string out = CsvHeader(columns, delimiter);
  for (const auto& row : book.rows) {
    AppendCsvRow(columns, GradebookCells(book, kOutput, row).Cells(), delimiter, out);
  }
  if (!book.notListed.empty()) {
    // The title is a line of one cell, passed through CsvCell with the delimiter since a
    // translation may contain that character. The break before it sets the block apart from the
    // listed students.
    out += "\r\n" + CsvCell(Tr("Not on the class list"), delimiter, false) + "\r\n";
    for (const auto& row : book.notListed) {
      AppendCsvRow(columns, GradebookCells(book, kOutput, row).Cells(), delimiter, out);
    }
  }
  return out;
}

namespace {

// Builds the whole sheet in memory and then writes it; on false the caller prints what error
// holds.
bool WriteGradebookXlsx(const Gradebook& book, const std::string& path, std::string& error) {
  constexpr GradebookOutput kOutput = GradebookOutput::Sheet;
  const std::vector<Column> columns = GradebookColumns(book, kOutput, TerminalWords());
  std::vector<std::vector<XlsxCell>> rows;
  for (const auto& row : book.rows) {
    rows.push_back(SheetRow(columns, GradebookCells(book, kOutput, row).Cells()));
  }
  if (!book.notListed.empty()) {
    // An empty row and a row of one cell separate the blocks, as the blank line and title do in
    // the CSV.
    rows.emplace_back();
    rows.push_back({std::string(Tr("Not on the class list"))});
    for (const auto& row : book.notListed) {
      rows.push_back(SheetRow(columns, GradebookCells(book, kOutput, row).Cells()));
    }
  }
  return WriteSheetXlsx(Tr("Gradebook"), SheetHeader(columns), rows, path, error);
}

}  // namespace

// Returns the first status that is not success. Loading and reading are given err but not out, so
// a failure there leaves out without a partial table.
int RunResultsGrid(const GridRequest& request, std::ostream& out, std::ostream& err) {
  // Declared before the builder, which keeps a pointer into it: the roster must stay in place
  // until Finish has run. Without a class list the builder gets null and makes rows from the names
  // as typed.
  std::optional<Roster> roster;
  if (const int status = LoadRoster(request.roster, roster, err); status != kExitSuccess) {
    return status;
  }
  // Only a row for each student and a mark for each test are kept.
  GradebookBuilder builder(roster ? &*roster : nullptr, request.book);
  std::vector<std::string> names;
  if (const int status = ForEachResultFile(
          request.results, [&builder](const ResultEntry& e, std::size_t) { builder.Add(e); }, names,
          err);
      status != kExitSuccess) {
    return status;
  }
  const Gradebook book = builder.Finish();
  // A workbook takes precedence: when its path is set, csv and delimiter are not looked at.
  if (request.xlsxFile) {
    std::string error;
    if (!WriteGradebookXlsx(book, *request.xlsxFile, error)) {
      PrintError(err, error);
      return kExitFileFailed;
    }
    return kExitSuccess;
  }
  // Only the terminal table follows the locale's decimal point; the CSV depends on the delimiter
  // alone, so the same request gives the same file under another locale's number format.
  out << (request.csv ? GradebookCsv(book, request.delimiter)
                      : GradebookTable(book, LocaleDecimalPoint()));
  return kExitSuccess;
}

void AddGridCommand(CLI::App& results, int& status) {
  struct Options {
    GridRequest request;
    std::string attempt = "best";
    TableOutputOptions output;
    SelectionOptions selection;
  };
  // CLI11 writes into these options while parsing, after this function has returned. The
  // callback's shared pointer keeps them alive until then; status is held by reference, so the
  // caller's variable must last as long.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "grid",
      TrLater("The gradebook: a row for each student (the class list's, in its order, group by "
              "group), a column for each test, the mark of the attempt chosen; records of "
              "students not on the list in a block of their own"));
  AddResultFilesArgument(command, options->request.results);
  AddRosterOption(command, options->request.roster, kRosterHelp);
  command
      .add_option("--attempt", options->attempt,
                  Tr("Which of several results on a test counts: best (the highest mark), last "
                     "or first"))
      ->check(OneOf({"best", "last", "first"}))
      ->type_name("best|last|first")
      ->capture_default_str();
  AddTableOutputOptions(command, options->output);
  AddSelectionOptions(command, options->selection);
  // Works on a copy of the request, completed with the values that need converting after parsing.
  // The check on --attempt admits three words, so the last branch stands for "best".
  command.callback([options, &status] {
    GridRequest request = options->request;
    request.book.attempt = options->attempt == "last"    ? Attempt::Last
                           : options->attempt == "first" ? Attempt::First
                                                         : Attempt::Best;
    request.book.test = options->selection.Test();
    request.book.group = options->selection.Group();
    request.csv = options->output.csv;
    request.delimiter = options->output.Delimiter();
    request.xlsxFile = options->output.Xlsx();
    status = RunResultsGrid(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
