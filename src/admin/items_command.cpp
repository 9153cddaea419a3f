/*
 * Carries the item analysis from the journal file to the chosen output: read and report damaged
 * lines, settle where banks come from, filter, analyse, then write a workbook, CSV or table. A
 * file that cannot be read or written ends the run with kExitFileFailed, while damaged journal
 * lines only give warnings.
 */
#include "admin/items_command.h"

#include <filesystem>

#include "admin/atomic_file.h"
#include "admin/bank_shelf.h"
#include "admin/damage_reasons.h"
#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/item_analysis.h"
#include "admin/items_report.h"
#include "admin/translation.h"

namespace exam::admin {

// A bare "answers.jsonl" has an empty parent and gives "."; "lab/answers.jsonl" gives "lab".
std::filesystem::path DirectoryOf(const std::string& journal) {
  const std::filesystem::path parent = std::filesystem::path(journal).parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::optional<JournalLog> ReadJournalFile(const std::string& path, std::ostream& err) {
  std::string error;
  auto bytes = ReadWholeFile(path, error);
  if (!bytes) {
    err << Tr("examctl: error: ") << error << "\n";
    return std::nullopt;
  }
  JournalLog log = ReadJournal(*bytes);
  Diagnostics damaged;
  for (const auto& d : log.damaged) {
    damaged.Warning(
        path, d.line,
        Fill(Tr("not a journal line, skipped: {1}"), {TranslatedJournalReason(d.reason)}));
  }
  PrintDiagnostics(damaged, err);
  return log;
}

int RunResultsItems(const ItemsRequest& request, std::ostream& out, std::ostream& err) {
  const auto log = ReadJournalFile(request.journal, err);
  if (!log) return kExitFileFailed;
  BankShelf shelf(err);
  JournalFilter filter = request.filter;
  if (request.bank) {
    if (!shelf.AddFile(*request.bank)) return kExitFileFailed;
    // Replaces any bank already in the filter, so lines naming another bank file are left out.
    filter.bank = *request.bank;
  } else {
    shelf.SetDirectory(DirectoryOf(request.journal));
  }
  // The lambda holds shelf by reference, which is enough because the lookup is used only during
  // this call.
  const auto tests = AnalyseItems(
      Filtered(log->entries, filter),
      [&shelf](const std::string& bank, const std::string& sha) { return shelf.Find(bank, sha); });
  if (request.xlsxFile) {
    std::string error;
    if (!WriteItemsXlsx(tests, *request.xlsxFile, error)) {
      err << Tr("examctl: error: ") << error << "\n";
      return kExitFileFailed;
    }
    return kExitSuccess;
  }
  out << (request.csv ? ItemsCsv(tests, request.delimiter) : ItemsTable(tests));
  return kExitSuccess;
}

}  // namespace exam::admin
