/*
 * Carries out the report command from reading the files to writing the page. Results are read
 * first, with damaged records reported as warnings; if a journal is named, it is analysed against
 * the bank files and its name joins the list of sources. Only when all input is ready is the page
 * built in memory and written in one step, so a failed read leaves the output file untouched.
 * Errors go to err, and the confirmation goes to out.
 */
#include "admin/report_command.h"

#include <ctime>
#include <filesystem>

#include "admin/atomic_file.h"
#include "admin/bank_shelf.h"
#include "admin/damage_reasons.h"
#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/item_analysis.h"
#include "admin/items_command.h"
#include "admin/report_page.h"
#include "admin/report_texts.h"
#include "admin/translation.h"

namespace exam::admin {
namespace {

std::string Now() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills a struct of the caller's own, where localtime would share a static one.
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
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  const ResultsLog log = ReadResults(std::move(*bytes));
  Diagnostics damaged;
  // Damaged records do not stop the report: they are listed on err, the page is made from the
  // rest, and the exit status can still be success.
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
  if (request.journal) {
    const auto journal = ReadJournalFile(*request.journal, err);
    // A journal that was asked for but cannot be read ends the run, so no page appears that
    // silently lacks its item analysis.
    if (!journal) return kExitFileFailed;
    BankShelf banks(err);
    // The directory is set before the analysis, whose callback looks banks up through this shelf.
    // The callback holds a reference, so banks must outlive the AnalyseItems call.
    banks.SetDirectory(request.banks ? std::filesystem::path(*request.banks)
                                     : DirectoryOf(*request.journal));
    input.items = AnalyseItems(Filtered(journal->entries, {}),
                               [&banks](const std::string& bank, const std::string& sha) {
                                 return banks.Find(bank, sha);
                               });
    input.sources += ", " + std::filesystem::path(*request.journal).filename().string();
  }
  const std::string page = ReportPage(input, ReportTextsForLocale());
  if (!WriteFileAtomically(request.output, page, DefaultFileMode(), error)) {
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  out << Fill(Tr("wrote {1}"), {request.output}) << "\n";
  return kExitSuccess;
}

}  // namespace exam::admin
