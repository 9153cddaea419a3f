/*
 * Carries out examctl's bank commands: building a bank from a source text, checking banks, and
 * printing one as a listing or as GIFT. Each reads a whole file into memory, hands the bytes to
 * the parser, checker or reader, and turns the outcome into an exit status. A file that cannot be
 * read or written gives kExitFileFailed, while contents that do not pass give kExitRefused.
 * Findings of a check go to out; building and showing send theirs to err, so the text of a shown
 * bank can be redirected by itself.
 */
#include "admin/bank_commands.h"

#include <filesystem>
#include <variant>

#include "admin/atomic_file.h"
#include "admin/bank_checker.h"
#include "admin/bank_show.h"
#include "admin/bank_writer.h"
#include "admin/diagnostics.h"
#include "admin/exit_status.h"
#include "admin/labels_command.h"
#include "admin/station_read.h"
#include "console/file_mode.h"

namespace exam::admin {
namespace {

// The menu entry whose bank a file named work1.dan to work12.dan is; 0 for
// any other name.
int MenuEntryOfBank(const std::string& name) {
  // The whole name has to match, so work01.dan and work13.dan both give 0.
  for (int entry = 1; entry <= kMenuEntryCount; ++entry) {
    if (name == "work" + std::to_string(entry) + ".dan") return entry;
  }
  return 0;
}

// Where a bank beside a station.conf will appear in the station's menu, or
// why the station there will not start at all.
void NoteMenuEntry(const std::string& file, Diagnostics& diagnostics) {
  const std::filesystem::path path(file);
  const int entry = MenuEntryOfBank(path.filename().string());
  // A bare name such as work3.dan has no parent path, and its directory is then the current one.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  // Banks under other names, or with no settings file beside them, get no remark at all.
  if (entry == 0 || !HasStationSettingsFile(dir)) return;
  const auto read = ReadStationSettings(dir);
  if (const auto* error = std::get_if<SettingsError>(&read)) {
    std::string where = error->file;
    // A line number of 0 or less is left out, and the message then names the file alone.
    if (error->line > 0) where += ":" + std::to_string(error->line);
    diagnostics.Warning(file, 0,
                        "the station here will not start: " + where + ": " + error->message);
    return;
  }
  const std::string words = EntryWords(entry, std::get<StationSettings>(read).labels);
  const std::string number = std::to_string(entry);
  if (words.empty()) {
    diagnostics.Note(file, 0,
                     "menu entry " + number +
                         " is blank in the station's menu; give it a label with examctl "
                         "labels set " +
                         number + " TEXT");
  } else {
    diagnostics.Note(file, 0,
                     "appears in the station's menu as entry " + number + " \"" + words + "\"");
  }
}

}  // namespace

// The output file is touched only in the last step, so a source that is unreadable or has errors
// leaves an earlier bank in place.
int RunBankBuild(const BuildRequest& request, std::ostream& err) {
  // A format given in the request wins over the one the file's extension suggests.
  const auto format = request.format ? request.format : FormatOfFile(request.source);
  if (!format) {
    err << "examctl: error: " << request.source
        << ": cannot tell the format from the extension (.gift, .aiken, .txt, .xml); use "
           "--format\n";
    return kExitUsage;
  }
  std::string error;
  const auto bytes = ReadWholeFile(request.source, error);
  if (!bytes) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  Diagnostics diagnostics;
  const SourceBank source = ParseSource(*bytes, *format, request.source, diagnostics);
  // Built even after errors in the source, so that all of them are shown.
  const auto bank = WriteBank(source, request.source, diagnostics);
  PrintDiagnostics(diagnostics, err);
  // Both tests are needed: WriteBank may still return a bank when the parser has already recorded
  // errors in the source.
  if (!bank || diagnostics.HasErrors()) return kExitRefused;
  // The bank gets the permission bits of a newly created file, even where it replaces one that had
  // others.
  if (!WriteFileAtomically(request.output, *bank, DefaultFileMode(), error)) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  return kExitSuccess;
}

// Goes through all the files even after a failure. One that cannot be read decides the exit status
// over errors found in the others.
int RunBankCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  bool unreadable = false;
  bool errors = false;
  for (const auto& file : files) {
    std::string error;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes) {
      err << "examctl: error: " << error << "\n";
      unreadable = true;
      continue;
    }
    // Fresh for each file, so findings are printed file by file and none is repeated under the
    // next.
    Diagnostics diagnostics;
    CheckBank(*bytes, file, diagnostics);
    if (IsWritableByOthers(file)) {
      diagnostics.Warning(file, 0,
                          "any user can change this bank (a student could rewrite its answers); "
                          "take the right away with chmod o-w");
    }
    NoteMenuEntry(file, diagnostics);
    PrintDiagnostics(diagnostics, out);
    errors = errors || diagnostics.HasErrors();
  }
  if (unreadable) return kExitFileFailed;
  return errors ? kExitRefused : kExitSuccess;
}

// Prints whatever could be read before it reports a reading failure, so the complete questions of
// a damaged bank still appear, followed by kExitRefused.
int RunBankShow(const std::string& file, ShowFormat format, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto bytes = ReadWholeFile(file, error);
  if (!bytes) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  const StationBankReading reading = ReadBankAsStation(*bytes);
  const auto& records = reading.scan.Records;
  const std::string name = std::filesystem::path(file).filename().string();
  if (format == ShowFormat::Gift) {
    const std::string gift = BankAsGift(records, name);
    out << gift;
    // A bank that could not be read to its end is not compared, since its GIFT holds just the
    // complete questions.
    if (!reading.readFailed) {
      // No value means that the GIFT builds into the same bytes. A difference is a warning and
      // leaves the exit status at success.
      if (const auto line = GiftRebuildDifference(*bytes, gift)) {
        Diagnostics d;
        d.Warning(file, *line,
                  *line == 0 ? "this GIFT does not build into a bank (see examctl bank check)"
                             : "building this GIFT gives a bank that differs from here on");
        PrintDiagnostics(d, err);
      }
    }
  } else {
    out << BankListing(records);
  }
  if (reading.readFailed) {
    err << file << ": error: the station cannot read this bank to its end; only the "
        << records.size() << " complete questions are shown (see examctl bank check)\n";
    return kExitRefused;
  }
  return kExitSuccess;
}

}  // namespace exam::admin
