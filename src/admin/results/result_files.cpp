/*
 * Reads several results files into one ResultFiles, reporting damaged lines on the way. ReadOne
 * handles a file at a time and appends to three lists that belong together: fileOf runs parallel
 * to entries and holds an index into names, which RecordPlace follows to say where a record
 * stands.
 */
#include "admin/results/result_files.h"

#include <algorithm>

#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/results/damage_reasons.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

// Appends nothing when it fails. A file with neither records nor damaged lines is accepted and
// still gets its name in the list.
int ReadOne(const std::string& path, ResultFiles& files, std::ostream& err) {
  std::string error;
  auto bytes = ReadInput(path, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  ResultsLog log = ReadResults(std::move(*bytes));
  const std::string name = InputName(path);
  Diagnostics damaged;
  const std::size_t shown = std::min(log.damaged.size(), kDamagedLinesShown);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& d = log.damaged[i];
    damaged.Warning(
        name, d.line,
        Fill(Tr("not a result record, skipped: {1}"), {TranslatedDamageReason(d.reason)}));
  }
  PrintDiagnostics(damaged, err);
  NoteLfLines(log, name, err);
  // Covers the case where each damaged line was shown. With 14 damaged lines and no record, the
  // branch below refuses instead, and says that 4 more are not shown.
  if (log.entries.empty() && !log.damaged.empty() && log.damaged.size() <= shown) {
    PrintError(err,
               Fill(Tr("{1} is not a results file: no line of it is a result record"), {name}));
    return kExitRefused;
  }
  if (log.damaged.size() > shown) {
    const std::size_t rest = log.damaged.size() - shown;
    if (log.entries.empty()) {
      PrintError(
          err, Fill(Tr("{1} is not a results file: no line of it is a result record ({2} more not "
                       "shown)"),
                    {name, std::to_string(rest)}));
      return kExitRefused;
    }
    Diagnostics more;
    more.Note(name, 0,
              Fill(TrN("{1} more damaged line skipped, not shown",
                       "{1} more damaged lines skipped, not shown", rest),
                   {std::to_string(rest)}));
    PrintDiagnostics(more, err);
  }
  // Taken before the name is added, so it is that name's index: 0 for the first file, 1 for the
  // second.
  const std::size_t file = files.names.size();
  files.names.push_back(name);
  for (auto& e : log.entries) {
    files.entries.push_back(std::move(e));
    files.fileOf.push_back(file);
  }
  return kExitSuccess;
}

}  // namespace

int ReadResultFiles(const std::vector<std::string>& paths, ResultFiles& files, std::ostream& err) {
  for (const auto& path : paths) {
    // Stops at the first failure; what earlier files added stays in files.
    if (const int status = ReadOne(path, files, err); status != kExitSuccess) return status;
  }
  return kExitSuccess;
}

// entry must be an index into files.entries, as it is not tested here. The result reads like
// "student.rez:12".
std::string RecordPlace(const ResultFiles& files, std::size_t entry) {
  return files.names[files.fileOf[entry]] + ":" + std::to_string(files.entries[entry].line);
}

}  // namespace exam::admin
