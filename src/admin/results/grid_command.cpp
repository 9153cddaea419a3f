#include "admin/results/grid_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <memory>

#include "admin/core/command_line.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/number_format.h"
#include "admin/core/sheet_writer.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/result_files.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

// The columns of the names, and each row's name cells.
std::vector<std::string> NameHeader(const Gradebook& book, bool withIdentity) {
  std::vector<std::string> header = {Tr("Surname")};
  if (book.hasFirstName) header.emplace_back(Tr("First name"));
  header.emplace_back(Tr("Group"));
  if (withIdentity && !book.identityTitle.empty())
    header.push_back(VisibleText(book.identityTitle));
  for (int test : book.tests) header.push_back(Fill(Tr("Test {1}"), {std::to_string(test)}));
  return header;
}

// The texts of others' files, control characters shown, wherever they go.
std::vector<std::string> NameCells(const Gradebook& book, const GradebookRow& row,
                                   bool withIdentity) {
  std::vector<std::string> cells = {VisibleText(row.surname)};
  if (book.hasFirstName) cells.push_back(VisibleText(row.firstName));
  cells.push_back(VisibleText(row.group));
  if (withIdentity && !book.identityTitle.empty()) cells.push_back(VisibleText(row.identity));
  return cells;
}

std::size_t Width(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string GradebookTable(const Gradebook& book, char decimalPoint) {
  const std::vector<std::string> header = NameHeader(book, false);
  const std::size_t names = header.size() - book.tests.size();
  std::vector<std::vector<std::string>> lines = {header};
  auto add = [&](const GradebookRow& row) {
    std::vector<std::string> cells = NameCells(book, row, false);
    for (int test : book.tests) {
      const auto mark = row.marks.find(test);
      cells.push_back(mark == row.marks.end() ? "" : DecimalText(mark->second, decimalPoint));
    }
    lines.push_back(std::move(cells));
  };
  for (const auto& row : book.rows) add(row);
  const std::size_t listed = lines.size();
  for (const auto& row : book.notListed) add(row);
  std::vector<std::size_t> widths(header.size());
  for (const auto& cells : lines) {
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], Width(cells[c]));
  }
  std::string out;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l == listed) out += "\n" + std::string(Tr("Not on the class list:")) + "\n";
    std::string text;
    for (std::size_t c = 0; c < lines[l].size(); ++c) {
      const std::string& cell = lines[l][c];
      const std::string pad(widths[c] - Width(cell), ' ');
      // Names to the left, marks to the right.
      text += (c > 0 ? "  " : "") + (c < names ? cell + pad : pad + cell);
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }
  if (book.rows.empty() && book.notListed.empty()) out += std::string(Tr("No results.")) + "\n";
  return out;
}

std::string GradebookCsv(const Gradebook& book, char delimiter) {
  const char point = delimiter == ';' ? ',' : '.';
  std::string out = "\xEF\xBB\xBF";
  auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c)
      out += (c > 0 ? std::string(1, delimiter) : "") + cells[c];
    out += "\r\n";
  };
  std::vector<std::string> header;
  for (const auto& h : NameHeader(book, true)) header.push_back(CsvCell(h, delimiter, true));
  line(header);
  auto row = [&](const GradebookRow& r) {
    std::vector<std::string> cells;
    for (const auto& c : NameCells(book, r, true)) cells.push_back(CsvCell(c, delimiter, true));
    for (int test : book.tests) {
      const auto mark = r.marks.find(test);
      cells.push_back(mark == r.marks.end() ? "" : CsvMark(mark->second, point));
    }
    line(cells);
  };
  for (const auto& r : book.rows) row(r);
  if (!book.notListed.empty()) {
    out += "\r\n";
    line({CsvCell(Tr("Not on the class list"), delimiter, false)});
    for (const auto& r : book.notListed) row(r);
  }
  return out;
}

namespace {

bool WriteGradebookXlsx(const Gradebook& book, const std::string& path, std::string& error) {
  std::vector<std::vector<XlsxCell>> rows;
  auto row = [&](const GradebookRow& r) {
    std::vector<XlsxCell> cells;
    for (auto& c : NameCells(book, r, true)) cells.emplace_back(std::move(c));
    for (int test : book.tests) {
      const auto mark = r.marks.find(test);
      if (mark == r.marks.end()) {
        cells.emplace_back(std::monostate{});
      } else {
        cells.emplace_back(static_cast<double>(mark->second));
      }
    }
    rows.push_back(std::move(cells));
  };
  for (const auto& r : book.rows) row(r);
  if (!book.notListed.empty()) {
    rows.emplace_back();
    rows.push_back({std::string(Tr("Not on the class list"))});
    for (const auto& r : book.notListed) row(r);
  }
  return WriteSheetXlsx(Tr("Gradebook"), NameHeader(book, true), rows, path, error);
}

}  // namespace

int RunResultsGrid(const GridRequest& request, std::ostream& out, std::ostream& err) {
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
  if (request.xlsxFile) {
    std::string error;
    if (!WriteGradebookXlsx(book, *request.xlsxFile, error)) {
      PrintError(err, error);
      return kExitFileFailed;
    }
    return kExitSuccess;
  }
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
