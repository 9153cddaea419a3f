/*
 * Gathers the results files, the optional class list and the answer journals into one ReportInput
 * and has it written out as an HTML page. AddReportCommand binds the command line to a
 * ReportRequest, and its callback hands that to RunReport, which works in a fixed order: class
 * list, results, gradebook, journals with their banks, page. A step that fails ends the run with a
 * failure status before the success line is printed. The page is opened last, so a failed reading
 * leaves the output path alone.
 */
#include "admin/report/report_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/journal/bank_shelf.h"
#include "admin/journal/journal_bank_check.h"
#include "admin/journal/journal_files.h"
#include "admin/journal/result_files.h"
#include "admin/report/report_page.h"
#include "admin/report/report_texts.h"
#include "admin/results/gradebook_notes.h"
#include "admin/results/items_analysis.h"
#include "admin/results/roster.h"
#include "records/answer_journal.h"

namespace exam::admin {
namespace {

// Local time to the minute. With a four-digit year the text takes 16 characters, well inside the
// buffer, and localtime_r fills our own tm instead of one shared with other callers.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

int RunReport(const ReportRequest& request, std::ostream& out, std::ostream& err) {
  ReportInput input;
  std::optional<Roster> roster;
  if (const int status = LoadRoster(request.roster, roster, err); status != kExitSuccess) {
    return status;
  }
  // Both stay empty without a class list. The builder is given the address of the roster inside
  // the optional, so roster is declared first and must stay in place until Finish.
  std::optional<GradebookBuilder> gradebook;
  std::optional<GradebookNotes> notes;
  if (roster) {
    gradebook.emplace(&*roster, GradebookRequest{});
    notes.emplace(*roster);
    for (const RosterStudent& s : roster->students) {
      for (const std::string& group : s.groups) input.results.ListGroup(group);
    }
  }
  std::vector<std::string> names;
  // One pass over the files feeds all three collectors. Only the notes need the file number, and
  // Attach later gets the list of names to go with it.
  const auto take = [&](const ResultEntry& e, std::size_t file) {
    input.results.Add(e);
    if (gradebook) gradebook->Add(e);
    if (notes) notes->Add(e, file);
  };
  if (const int status = ForEachResultFile(request.results, take, names, err);
      status != kExitSuccess) {
    return status;
  }
  for (const auto& name : names) {
    input.sources +=
        (input.sources.empty() ? "" : ", ") + std::filesystem::path(name).filename().string();
  }
  const ReportTexts& texts = ReportTextsForLocale();
  if (gradebook) {
    input.gradebook = gradebook->Finish();
    notes->Attach(*input.gradebook, names, texts.decimalPoint);
    input.sources += ", " + std::filesystem::path(*request.roster).filename().string();
  }
  input.made = Now();
  // The journals beside the results files, as the stations keep them,
  // unless one is named; a results file without one adds no item analysis.
  std::vector<std::string> journals;
  if (request.journal) journals.push_back(*request.journal);
  for (const std::string& results : request.results) {
    // A named journal replaces the search altogether.
    if (request.journal) break;
    // Results from the standard stream have no directory in which to look for a journal.
    if (results == kStandardStreamName) continue;
    const std::string path = (DirectoryOf(results) / kAnswerJournalFile).string();
    std::error_code ignored;
    // Two results files in one directory lead to the same path, and reading that journal twice
    // would count its answers twice. symlink_status does not follow a link, so even a link with a
    // missing target is taken up here instead of being silently passed over.
    if (std::find(journals.begin(), journals.end(), path) == journals.end() &&
        std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
      journals.push_back(path);
    }
  }
  input.noJournal = journals.empty();
  // Each journal's banks are looked for beside it; a line's digest tells
  // which version it needs, wherever that is found. What the banks say
  // goes out in its place after each journal's messages.
  std::ostringstream held;
  // Behind pointers, so that a shelf keeps its address while the vector grows. The shelves write
  // to held, which is declared before them and so outlives them.
  std::vector<std::unique_ptr<BankShelf>> shelves;
  ItemTally items;
  for (const std::string& path : journals) {
    auto& shelf = *shelves.emplace_back(std::make_unique<BankShelf>(held));
    shelf.SetDirectory(request.banks ? std::filesystem::path(*request.banks) : DirectoryOf(path));
    if (!ReadJournalWithBanks(
            path, shelf, held, [&items](const JournalEntry& e) { items.Add(e); }, err)) {
      return kExitFileFailed;
    }
    input.sources += ", " + std::filesystem::path(path).filename().string();
  }
  if (!journals.empty()) {
    // The lookup tries every shelf in the order of the journals, so a bank found beside one
    // journal also serves lines of another. The first match wins.
    input.items = items.Figures([&shelves](const std::string& bank, const std::string& sha) {
      for (const auto& shelf : shelves) {
        if (const BankKey* key = shelf->Find(bank, sha)) return key;
      }
      // The cast gives the lambda one return type; a bare nullptr would not match the other
      // return.
      return static_cast<const BankKey*>(nullptr);
    });
    // Printed after Figures, so that anything the shelves write during its lookups is included.
    PrintHeld(held, err);
  }
  std::string error;
  AtomicFile page;
  if (!page.Open(request.output, FileAccess{DefaultFileMode()}, error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  WriteReportPage(input, texts, [&page](std::string_view piece) { page.Write(piece); });
  // Success is reported only once Commit has gone through.
  if (!page.Commit(error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  out << Fill(Tr("wrote {1}"), {request.output}) << "\n";
  return kExitSuccess;
}

void AddReportCommand(CLI::App& app, int& status) {
  struct Options {
    ReportRequest request;
  };
  // CLI11 keeps references to these fields and fills them when the command line is parsed, after
  // this function has returned. The callback's copy of the pointer keeps them alive; status is
  // held by reference and must outlive the parsing too.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      app, "report",
      TrLater("The results as one HTML page to open in a browser and print: per test and group the "
              "count, mean, median, lowest and highest mark, a histogram and the students; with "
              "the journal, the item analysis of each test. In the language of the locale."));
  AddResultFilesArgument(command, options->request.results);
  command.add_option(
      "--journal", options->request.journal,
      Tr("Answer journal (by default answers.jsonl beside each results file, when it is there)"));
  command.add_option("--banks", options->request.banks,
                     Tr("Directory of the bank files (by default the journal's)"));
  AddRosterOption(
      command, options->request.roster,
      TrLater("The class list (CSV): adds the gradebook, group by group, with who has no result"));
  command.add_option("-o,--output", options->request.output, Tr("The page to write (report.html)"))
      ->required();
  command.callback(
      [options, &status] { status = RunReport(options->request, std::cout, std::cerr); });
}

}  // namespace exam::admin
