/*
 * Runs the item analysis of an answer journal and registers the subcommand that starts it. The
 * parser's callback gathers the options into one request; RunResultsItems then passes the journal
 * entries that match it to a tally, has the tally work out figures with the help of the bank
 * shelf, and hands them on as a workbook, CSV or a terminal table. The shelf and the journal
 * reader share one held text stream, which is printed only after the figures are ready. The
 * outcome travels back as an exit status.
 */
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

// Gives kExitFileFailed when the named bank or the journal can't be read or the workbook can't be
// written, and kExitSuccess otherwise. Errors go to err, so out carries nothing but the result.
int RunResultsItems(const ItemsRequest& request, std::ostream& out, std::ostream& err) {
  // What the banks say goes out in its place after the journal's messages.
  std::ostringstream held;
  // Declared after held, so the stream outlives the shelf that writes to it.
  BankShelf shelf(held);
  JournalFilter filter = request.filter;
  // Stays true when no bank was named, so only a named bank that fails to load can stop the
  // analysis.
  bool bankRead = true;
  if (request.bank) {
    // A failure here doesn't return at once: the journal is still read, while add drops its
    // entries.
    bankRead = shelf.AddFile(*request.bank);
    filter.bank = *request.bank;
  } else {
    shelf.SetDirectory(DirectoryOf(request.journal));
  }
  // Built only now because the branch above may still have put the bank into the filter.
  const JournalSelection selection(filter);
  ItemTally tally;
  const auto add = [&](const JournalEntry& e) {
    if (bankRead && selection.Matches(e)) tally.Add(e);
  };
  // The reading stands to the left of || so that it also runs when the bank failed; with the
  // operands swapped, the journal would be skipped in that case.
  if (!ReadJournalWithBanks(request.journal, shelf, held, add, err) || !bankRead) {
    return kExitFileFailed;
  }
  // The shelf is asked for a bank by name and digest together, so a bank of the same name can be
  // told from another version of it.
  const auto tests = tally.Figures(
      [&shelf](const std::string& bank, const std::string& sha) { return shelf.Find(bank, sha); });
  // Comes after the lookups above, so that anything the shelf wrote to held during them is printed
  // too.
  PrintHeld(held, err);
  // A workbook takes precedence over CSV and the terminal table. request.answers isn't consulted,
  // as the workbook has its answers sheet in either case.
  if (request.xlsxFile) {
    std::string error;
    if (!WriteItemsXlsx(tests, *request.xlsxFile, error)) {
      PrintError(err, error);
      return kExitFileFailed;
    }
    return kExitSuccess;
  }
  // Only the terminal table follows the locale's decimal point; the CSV keeps '.' whatever the
  // locale, so its numbers don't depend on the machine.
  out << (request.csv ? ItemsCsv(tests, request.delimiter, request.answers)
                      : ItemsTable(tests, LocaleDecimalPoint(), request.answers));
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
    "here may have a positive one in Moodle.\n"
    "CI, 95%: Fisher's interval for the discrimination r over n attempts,\n"
    "tanh(atanh(r) -+ 1.96/sqrt(n - 3)); none below 4 attempts or for r = -1 or 1.\n"
    "? (\"uncertain\"): the question was asked fewer than 20 times.\n"
    "\n"
    "The test (its n attempts; Moodle gives the same figures in percent of the\n"
    "mark, here they are in marks): mean, median, SD (n - 1) of the marks;\n"
    "skewness k3/k2^1.5 and kurtosis k4/k2^2 (Moodle's forms) with m_r the mean\n"
    "of (mark - mean)^r, k2 = n m2/(n-1), k3 = n^2 m3/((n-1)(n-2)),\n"
    "k4 = n^2 ((n+1) m4 - 3 (n-1) m2^2)/((n-1)(n-2)(n-3)).\n"
    "CIC (Moodle's coefficient of internal consistency, Cronbach's alpha over the\n"
    "5 positions, as Moodle takes it for random questions: a position mixes the\n"
    "questions drawn there) = 100 * 5/4 * (1 - sum of the positions' score\n"
    "variances / variance of the total), the total being the sum of the five\n"
    "scores before the cap at 5; ER = 100 * sqrt(1 - CIC/100); SE = ER/100 * SD of\n"
    "the totals, in marks and in percent of 5. None below 3 attempts; uncertain\n"
    "when the attempts are fewer than the questions the positions drew.\n"
    "Questions for 0.70 and 0.80 (Spearman-Brown): 5 * t (1 - a)/(a (1 - t)),\n"
    "rounded up, for a = CIC/100 and t the target; none when a is there or not\n"
    "above 0.\n"
    "\n"
    "Answers (--answers, and the workbook's second sheet), no answer (Esc or the\n"
    "time out) as a row of its own: times chosen; the share that chose it of the\n"
    "top and of the bottom 27%, by mark, of the test's attempts (round(0.27 n) each;\n"
    "attempts tied on the mark where a group ends share its places left; the\n"
    "share is of the group's attempts asked the question); r(pb), the\n"
    "correlation of choosing it with the mark over the attempts asked the\n"
    "question. Flagged: a wrong answer the top group chose more than the right\n"
    "one (check the key), a wrong answer nobody chose, a right answer chosen less\n"
    "often than a wrong one. Moodle counts the answers alike but gives no shares\n"
    "by group nor their correlations.");

}  // namespace

// The callback keeps a reference to status, so the caller's variable must still exist when the
// command line is parsed. It is written only if this subcommand was chosen.
void AddItemsCommand(CLI::App& results, int& status) {
  struct Options {
    ItemsRequest request;
    TableOutputOptions output;
    SelectionOptions selection;
  };
  // CLI11 writes to the bound variables during parsing, after this function has returned. The
  // callback holds a share of the pointer, which keeps them alive as long as the command.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "items",
      TrLater("Item analysis of the answer journal (answers.jsonl): per test the marks' figures "
              "and the test's reliability; per question of each test the times asked, mean score, "
              "facility, standard deviation, discrimination with its interval, how often each "
              "answer was chosen, time-outs, Esc and the median time, with the questions to look "
              "at flagged"));
  command.footer(Tr(kFigures));
  // capture_default_str takes the default for the help text from the variable's present value,
  // here answers.jsonl.
  command.add_option("JOURNAL", options->request.journal, Tr("Answer journal"))
      ->capture_default_str();
  AddTableOutputOptions(command, options->output);
  AddSelectionOptions(command, options->selection);
  command.add_flag("--answers", options->request.answers,
                   Tr("Each question's answers too: how often chosen, by the attempts of the top "
                      "and the bottom 27%, and the correlation with the mark"));
  // Remains empty unless the option is given, which is how RunResultsItems knows to look beside
  // the journal instead.
  command.add_option(
      "--bank", options->request.bank,
      Tr("Only the tests taken from this bank file, with its question texts (by default the banks "
         "beside the journal are used when they are the version the journal names)"));
  command.callback([options, &status] {
    // Works on a copy, so the bound options stay as parsed. The values taken from output and
    // selection exist only after parsing and so can't be filled in earlier.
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
