#include "admin/results/items_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <sstream>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/translation.h"
#include "admin/journal/bank_shelf.h"
#include "admin/journal/journal_files.h"
#include "admin/results/items_analysis.h"
#include "admin/results/items_table.h"

namespace exam::admin {

int RunResultsItems(const ItemsRequest& request, std::ostream& out, std::ostream& err) {
  // What the banks say goes out in its place after the journal's messages.
  std::ostringstream held;
  BankShelf shelf(held);
  JournalFilter filter = request.filter;
  bool bankRead = true;
  if (request.bank) {
    bankRead = shelf.AddFile(*request.bank);
    filter.bank = *request.bank;
  } else {
    shelf.SetDirectory(DirectoryOf(request.journal));
  }
  const JournalSelection selection(filter);
  ItemTally tally;
  const auto add = [&](const JournalEntry& e) {
    if (bankRead && selection.Matches(e)) tally.Add(e);
  };
  if (!ReadJournalWithBanks(request.journal, shelf, held, add, err) || !bankRead) {
    return kExitFileFailed;
  }
  const auto tests = tally.Figures(
      [&shelf](const std::string& bank, const std::string& sha) { return shelf.Find(bank, sha); });
  PrintHeld(held, err);
  if (request.xlsxFile) {
    std::string error;
    if (!WriteItemsXlsx(tests, *request.xlsxFile, error)) {
      PrintError(err, error);
      return kExitFileFailed;
    }
    return kExitSuccess;
  }
  out << (request.csv ? ItemsCsv(tests, request.delimiter)
                      : ItemsTable(tests, LocaleDecimalPoint()));
  return kExitSuccess;
}

namespace {

// What the figures are, and where Moodle's quiz statistics, which teachers
// compare them with, define them otherwise.
constexpr const char* kFigures = TrLater(
    "Facility: the mean score over the best score of the question.\n"
    "SD: the standard deviation of the score, in the question's points (n - 1).\n"
    "Discrimination: the correlation of the question's score with the rest of the\n"
    "test, the other four questions of the same attempt; none when either is the\n"
    "same in every attempt. Below 0, the strong students did worse than the weak.\n"
    "Flags: nobody or everybody earned the best score, negative discrimination,\n"
    "a wrong answer nobody chose or one chosen more often than a right one, and\n"
    "fewer than 10 attempts.\n"
    "Moodle's quiz statistics give the facility alike and the SD as a percentage\n"
    "of the mark; for questions drawn at random, as the station draws them, they\n"
    "correlate with the whole attempt, the question included, which reads higher\n"
    "(by about 0.3 on the same data): a question with a negative discrimination\n"
    "here may have a positive one in Moodle.");

}  // namespace

void AddItemsCommand(CLI::App& results, int& status) {
  struct Options {
    ItemsRequest request;
    TableOutputOptions output;
    SelectionOptions selection;
  };
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "items",
      TrLater("Item analysis of the answer journal (answers.jsonl): per question of each test the "
              "times asked, mean score, facility, standard deviation, discrimination, how often "
              "each answer was chosen, time-outs, Esc and the median time, with the questions to "
              "look at flagged"));
  command.footer(Tr(kFigures));
  command.add_option("JOURNAL", options->request.journal, Tr("Answer journal"))
      ->capture_default_str();
  AddTableOutputOptions(command, options->output);
  AddSelectionOptions(command, options->selection);
  command.add_option(
      "--bank", options->request.bank,
      Tr("Only the tests taken from this bank file, with its question texts (by default the banks "
         "beside the journal are used when they are the version the journal names)"));
  command.callback([options, &status] {
    ItemsRequest request = options->request;
    request.csv = options->output.csv;
    request.delimiter = options->output.Delimiter();
    request.filter.test = options->selection.Test();
    request.filter.group = options->selection.Group();
    request.xlsxFile = options->output.Xlsx();
    status = RunResultsItems(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
