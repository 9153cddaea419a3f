/*
 * Reads a journal file through one helper, ReadJournalLines, around which the public functions
 * differ in what they do with a good line: pass on its entry, store it, or ask the bank first.
 * Warnings are gathered during the reading and printed after it, which keeps their order fixed.
 */
#include "admin/journal/journal_files.h"

#include <filesystem>

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/journal/journal_bank_check.h"

namespace exam::admin {

std::filesystem::path DirectoryOf(const std::string& journal) {
  const std::filesystem::path parent = std::filesystem::path(journal).parent_path();
  // A bare file name has an empty parent; "." stands for it so that file names can be joined to
  // the result.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

namespace {

// The journal's lines to line, the damaged ones to damagedLine as well as
// reported on err once the file is read.
bool ReadJournalLines(const std::string& path, const std::function<void(const JournalLine&)>& line,
                      const std::function<void(const DamagedLine&)>& damagedLine,
                      std::ostream& err) {
  Diagnostics damaged;
  std::string error;
  const bool read = ForEachJournalLine(
      path,
      {line,
       [&](const DamagedLine& d) {
         // The callback may be null, and calling an empty std::function throws.
         if (damagedLine) damagedLine(d);
         damaged.Warning(path, d.line, Fill(Tr("not a journal line, skipped: {1}"), {d.reason}));
       }},
      error);
  if (!read) {
    PrintError(err, error);
    return false;
  }
  PrintDiagnostics(damaged, err);
  return true;
}

}  // namespace

bool ReadJournalFile(const std::string& path, const std::function<void(const JournalEntry&)>& entry,
                     std::ostream& err) {
  return ReadJournalLines(
      path, [&entry](const JournalLine& line) { entry(line.entry); }, nullptr, err);
}

std::optional<JournalLog> ReadJournalFile(const std::string& path, std::ostream& err) {
  JournalLog log;
  // The log is filled during the reading, so after a failure the part already stored is thrown
  // away.
  if (!ReadJournalLines(
          path, [&log](const JournalLine& line) { log.entries.push_back(line); },
          [&log](const DamagedLine& d) { log.damaged.push_back(d); }, err)) {
    return std::nullopt;
  }
  return log;
}

bool ReadJournalWithBanks(const std::string& path, BankShelf& shelf, std::ostringstream& held,
                          const std::function<void(const JournalEntry&)>& entry,
                          std::ostream& err) {
  Diagnostics denied;
  const auto line = [&](const JournalLine& l) {
    // The bank is asked first, so denied lines are reported even when entry is empty.
    if (!DeniedByBank(l.entry, l.line, shelf, path, denied) && entry) entry(l.entry);
  };
  // On failure denied is dropped and held keeps its messages unprinted.
  if (!ReadJournalLines(path, line, nullptr, err)) return false;
  PrintHeld(held, err);
  PrintDiagnostics(denied, err);
  return true;
}

void PrintHeld(std::ostringstream& held, std::ostream& err) {
  err << held.str();
  // Emptied so that a later call does not print the same messages again.
  held.str({});
}

}  // namespace exam::admin
