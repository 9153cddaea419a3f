/*
 * Turns a results file, and a journal if one is given, into one HTML page. RunReport reads the
 * records, warns of damaged lines and goes on with the rest, adds the item analysis when there is
 * a journal, and hands everything to ReportPage in a ReportInput. The page is complete in memory
 * before the output is written, and success is announced only after that.
 */
#include "admin/results/report_command.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/translation.h"
#include "admin/results/bank_shelf.h"
#include "admin/results/damage_reasons.h"
#include "admin/results/items_analysis.h"
#include "admin/results/items_command.h"
#include "admin/results/report_page.h"
#include "admin/results/report_texts.h"

namespace exam::admin {
namespace {

// Local time to the minute, "2026-09-01 10:02", which is 16 characters and fits the buffer with
// room to spare.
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
  std::string error;
  auto bytes = ReadWholeFile(request.results, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // bytes is moved from here and must not be used afterwards.
  const ResultsLog log = ReadResults(std::move(*bytes));
  Diagnostics damaged;
  for (const auto& d : log.damaged) {
    damaged.Warning(
        request.results, d.line,
        Fill(Tr("not a result record, skipped: {1}"), {TranslatedDamageReason(d.reason)}));
  }
  PrintDiagnostics(damaged, err);

  ReportInput input;
  input.results = log.entries;
  input.sources = std::filesystem::path(request.results).filename().string();
  input.made = Now();
  // Without a journal input.items stays empty, which ReportInput takes to mean no item analysis.
  if (request.journal) {
    const auto journal = ReadJournalFile(*request.journal, err);
    if (!journal) return kExitFileFailed;
    // Unlike the regrade command, this one gives the shelf err itself, so what it writes reaches
    // the user. The lambda below refers to banks, which lives only to the end of this block.
    BankShelf banks(err);
    banks.SetDirectory(request.banks ? std::filesystem::path(*request.banks)
                                     : DirectoryOf(*request.journal));
    input.items = AnalyseItems(Filtered(journal->entries, {}),
                               [&banks](const std::string& bank, const std::string& sha) {
                                 return banks.Find(bank, sha);
                               });
    // File names without their directories, so the header reads for example "student.rez,
    // answers.jsonl".
    input.sources += ", " + std::filesystem::path(*request.journal).filename().string();
  }
  const std::string page = ReportPage(input, ReportTextsForLocale());
  if (!WriteFileAtomically(request.output, page, DefaultFileMode(), error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  out << Fill(Tr("wrote {1}"), {request.output}) << "\n";
  return kExitSuccess;
}

void AddReportCommand(CLI::App& app, int& status) {
  struct Options {
    ReportRequest request;
    std::string journal;
    std::string banks;
  };
  // Shared with the callback, because parsing fills these fields after this function has returned.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      app, "report",
      TrLater("The results as one HTML page to open in a browser and print: per test and group the "
              "count, mean, median, lowest and highest mark, a histogram and the students; with "
              "the journal, the item analysis of each test. In the language of the locale."));
  command.add_option("FILE", options->request.results, Tr("Results file"))->capture_default_str();
  // The option pointers are kept because an empty string cannot tell an option left out from one
  // given empty; count() can. Only an option that was given sets its optional field in the
  // request.
  CLI::Option* journal =
      command.add_option("--journal", options->journal, Tr("Answer journal (answers.jsonl)"));
  CLI::Option* banks = command.add_option(
      "--banks", options->banks, Tr("Directory of the bank files (by default the journal's)"));
  command.add_option("-o,--output", options->request.output, Tr("The page to write (report.html)"))
      ->required();
  command.callback([options, journal, banks, &status] {
    // A copy, so the optional fields are set without touching the options that parsing filled.
    ReportRequest request = options->request;
    if (journal->count() > 0) request.journal = options->journal;
    if (banks->count() > 0) request.banks = options->banks;
    status = RunReport(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
