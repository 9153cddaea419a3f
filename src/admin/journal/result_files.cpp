/*
 * Reads results files one after another, handing records on as they are read while damaged lines
 * are kept back until their file ends. ReadOne puts a file through a reader of its own and turns
 * what it met into messages and an exit status; ForEachResultFile stops at the first status other
 * than success. ReadResultFiles gathers the same stream into parallel vectors, which RecordPlace
 * then indexes.
 */
#include "admin/journal/result_files.h"

#include <algorithm>

#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/file_chunks.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// A file that is not a results file at all would give a warning a line.
constexpr std::size_t kDamagedLinesShown = 10;

// The damaged lines of one file: the first few, and how many in all.
struct Damage {
  std::vector<DamagedLine> shown;
  // Goes on growing once shown is full, so the difference is what was left out: 25 damaged lines
  // give 10 shown and 15 more.
  std::size_t count = 0;

  void Add(const DamagedLine& d) {
    if (shown.size() < kDamagedLinesShown) shown.push_back(d);
    ++count;
  }
};

int ReadOne(const std::string& path, std::size_t file, const ResultFileVisitor& visitor,
            std::ostream& err) {
  Damage damage;
  bool anyRecord = false;
  ResultRecordReader reader({[&](const ResultEntry& e) {
                               anyRecord = true;
                               visitor(e, file);
                             },
                             [&damage](const DamagedLine& d) { damage.Add(d); }});
  std::string error;
  if (!ForEachInputChunk(
          path,
          [&reader](std::string_view chunk) {
            reader.Feed(chunk);
            return true;
          },
          error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // Must come before the damage and anyRecord are judged: the reader holds a line back until the
  // next one ends, so the record of a one-line file is handed out only here.
  reader.Finish();
  const std::string name = InputName(path);
  Diagnostics damaged;
  for (const auto& d : damage.shown) {
    damaged.Warning(name, d.line, Fill(Tr("not a result record, skipped: {1}"), {d.reason}));
  }
  PrintDiagnostics(damaged, err);
  NoteLfLines(reader.LfLines(), name, err);
  const std::size_t shown = damage.shown.size();
  // A file with neither records nor damaged lines (empty or blank) passes as a success. Three
  // damaged lines and no record are refused here; 25 are refused further down, where the message
  // adds the 15 not shown.
  if (!anyRecord && damage.count > 0 && damage.count <= shown) {
    PrintError(err,
               Fill(Tr("{1} is not a results file: no line of it is a result record"), {name}));
    return kExitRefused;
  }
  if (damage.count > shown) {
    const std::size_t rest = damage.count - shown;
    if (!anyRecord) {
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
  return kExitSuccess;
}

}  // namespace

int ForEachResultFile(const std::vector<std::string>& paths, const ResultFileVisitor& visitor,
                      std::vector<std::string>& names, std::ostream& err) {
  for (const auto& path : paths) {
    // names.size() is the place this file's name will take, as the name is added only after the
    // file has been read.
    if (const int status = ReadOne(path, names.size(), visitor, err); status != kExitSuccess) {
      return status;
    }
    names.push_back(InputName(path));
  }
  return kExitSuccess;
}

int ReadResultFiles(const std::vector<std::string>& paths, ResultFiles& files, std::ostream& err) {
  return ForEachResultFile(
      paths,
      [&files](const ResultEntry& e, std::size_t file) {
        files.entries.push_back(e);
        files.fileOf.push_back(file);
      },
      files.names, err);
}

std::string RecordPlace(const ResultFiles& files, std::size_t entry) {
  return files.names[files.fileOf[entry]] + ":" + std::to_string(files.entries[entry].line);
}

}  // namespace exam::admin
