/*
 * Sets and lists the labels of the station's menu entries. The two Add functions register CLI11
 * subcommands whose callbacks run RunLabelsSet or RunLabelsShow and keep the exit status. Setting
 * converts the text first, then reads the settings file through an open lab directory, changes one
 * label and replaces the file as a whole, so a refusal on the way leaves it as it was. Showing
 * reads the settings and prints each entry with its bank. Both ask BankProblem about the bank, and
 * its answer leads to a warning, not to a failure.
 */
#include "admin/lab/labels_command.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <variant>
#include <vector>

#include "admin/banks/station_read.h"
#include "admin/core/atomic_file.h"
#include "admin/core/cli_translation.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/menu_entry_words.h"
#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/lab/station_conf_access.h"
#include "admin/sources/plain_forms.h"
#include "base/cp866.h"
#include "records/menu_labels.h"

namespace exam::admin {
// Returns why the station could not use the entry's bank, or an empty string when it could. The
// tests run from the most basic on, and the first that fails gives the message.
std::string BankProblem(const std::filesystem::path& dir, int entry) {
  const std::string name = BankFileNameOf(entry);
  const std::filesystem::path bank = dir / name;
  std::error_code ignored;
  // Looks at the name itself without following a link, so a link that leads nowhere is not
  // reported as missing here but goes on to ReadBankFile.
  if (!std::filesystem::exists(std::filesystem::symlink_status(bank, ignored))) {
    return Fill(Tr("{1} does not exist"), {bank.string()});
  }
  std::string error;
  auto bytes = ReadBankFile(bank.string(), error);
  if (!bytes) return error;
  const StationBankReading reading = ReadBankAsStation(std::move(*bytes));
  const auto count = static_cast<unsigned long>(reading.scan.Records.size());
  // Tested ahead of the count, so a bank that has a read error and too few questions is reported
  // for the read error.
  if (reading.readFailed) {
    return Fill(Tr("{1}: the station stops with a read error on it (examctl bank check {1})"),
                {bank.string()});
  }
  // The count also picks the singular or plural text. The 7 is written out in both, so a change of
  // kMinQuestions needs these texts and their translations changed with it.
  if (count < static_cast<unsigned long>(kMinQuestions)) {
    return Fill(TrN("{1} holds {2} question; the station needs at least 7 (examctl bank check {1})",
                    "{1} holds {2} questions; the station needs at least 7 (examctl bank check "
                    "{1})",
                    count),
                {bank.string(), std::to_string(count)});
  }
  return {};
}

std::string LabelProblemMessage(const LabelConversion& conversion, int entry) {
  const std::string name = LabelSettingName(entry);
  switch (conversion.problem) {
    case LabelProblem::kNone:
      return {};
    case LabelProblem::kNotUtf8:
      return Fill(Tr("{1}: the label is not UTF-8 text"), {name});
    case LabelProblem::kNotInCp866: {
      // The character itself, where a terminal can show it, beside its code.
      const std::string shown = VisibleText(EncodeUtf8(conversion.character));
      // A "U+" in what VisibleText returns means the character was already turned into its code;
      // then the code stands alone, since the paired form would print it twice.
      const std::string named = shown.find("U+") == std::string::npos
                                    ? "'" + shown + "' (" + CodePoint(conversion.character) + ")"
                                    : CodePoint(conversion.character);
      // The advice is given only for characters that have a suggested replacement; for the others
      // the message ends with the reason.
      if (const auto instead = SuggestedReplacement(conversion.character)) {
        return Fill(Tr("{1}: the label holds {2}, which the station cannot show (it has no place "
                       "in CP866); write {3} instead"),
                    {name, named, std::string(*instead)});
      }
      return Fill(Tr("{1}: the label holds {2}, which the station cannot show (it has no place "
                     "in CP866)"),
                  {name, named});
    }
    case LabelProblem::kControlCharacter:
      return Fill(Tr("{1}: the label holds the control character {2}"),
                  {name, CodePoint(conversion.character)});
    case LabelProblem::kTooLong:
      return Fill(Tr("{1}: the label is {2} characters long; a menu entry holds {3}"),
                  {name, std::to_string(conversion.columns), std::to_string(kMenuEntryColumns)});
  }
  return {};
}

namespace {

void PrintSettingsError(std::ostream& err, const SettingsError& error) {
  std::string where = error.file;
  // A line number of 0 stands for an error in the file as a whole; then the file is named without
  // ":0" after it.
  if (error.line > 0) where.append(":").append(std::to_string(error.line));
  PrintError(err,
             Fill(Tr("{1}: {2} (the station will not start with it)"), {where, error.message}));
}

}  // namespace

// Prints the error itself, so a caller that gets nothing back only has to choose its exit status.
std::optional<StationSettings> ReadSettingsFor(const std::filesystem::path& dir,
                                               std::ostream& err) {
  auto read = ReadStationSettings(dir);
  if (const auto* error = std::get_if<SettingsError>(&read)) {
    PrintSettingsError(err, *error);
    return std::nullopt;
  }
  return std::get<StationSettings>(std::move(read));
}

int RunLabelsSet(const std::filesystem::path& dir, int entry, const std::string& text,
                 std::ostream& out, std::ostream& err) {
  // Typographic dashes and quotes become the plain forms bank build writes.
  const PlainFormsResult plain = WithPlainForms(TrimBlanks(text));
  // Trimmed a second time for any blanks the plain forms brought to either end, which would
  // otherwise count towards the label's length.
  const LabelConversion label = LabelFromUtf8(TrimBlanks(plain.text));
  if (label.problem != LabelProblem::kNone) {
    PrintError(err, LabelProblemMessage(label, entry));
    return kExitRefused;
  }
  const std::filesystem::path file = dir / kStationSettingsFile;
  // The codes kept and the access the new file gets come from one read of
  // the file there, never through a link: a link swapped in would bring
  // another lab's codes into a file the group reads.
  std::string error;
  const auto lab = LabDir::OpenToWrite(dir, error);
  // One error text serves both steps: if the directory cannot be opened the read is skipped and
  // the first message stands. Once found holds a value, lab does too, and the code below uses it
  // without asking again.
  const auto found = lab ? ReadStationConf(*lab, error) : std::nullopt;
  if (!found) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // A missing file is told apart from an unreadable one, and none is created here: a label is only
  // added to settings that already hold the lock codes.
  if (!found->present) {
    PrintError(err, Fill(Tr("{1} does not exist; set the lock codes first (examctl codes set {2})"),
                         {file.string(), dir.string()}));
    return kExitFileFailed;
  }
  // Parses the bytes already read, with the world-writable bit from the same read, so the contents
  // and the permission judged belong together.
  auto read = ParseStationSettingsFile(found->bytes, (found->status.st_mode & S_IWOTH) != 0,
                                       lab->Shown(kStationSettingsFile).string());
  if (const auto* settingsError = std::get_if<SettingsError>(&read)) {
    PrintSettingsError(err, *settingsError);
    return kExitRefused;
  }
  auto& settings = std::get<StationSettings>(read);
  // Labels are stored from index 0, so with 9 as the first labelled entry, entry 12 goes to index
  // 3. The range is checked by the ENTRY option, not here; any other caller has to keep to it.
  settings.labels[static_cast<std::size_t>(entry - kFirstLabelledEntry)] = label.cp866;
  // The file is replaced with its owner, group and mode, so that a kiosk
  // account that reads it through its group still can.
  std::vector<std::string> ownerWarnings;
  const FileAccess access = StationConfAccess(*lab, *found, std::nullopt, ownerWarnings);
  // The whole file is written out again from the parsed settings. A setting added to
  // StationSettings has to be handed over here as well, or setting a label would drop it from the
  // file.
  if (!WriteFileAtomicallyAt(lab->Fd(), kStationSettingsFile,
                             FormatStationSettings(settings.codes, settings.labels, settings.seats),
                             access, file, error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // Held back until the new file is in place, so a failed write reports its own error and nothing
  // about ownership.
  for (const auto& warning : ownerWarnings) PrintWarning(err, warning);
  if (!plain.replaced.empty()) {
    PrintNote(err, Fill(Tr("{1}: characters CP866 lacks are written in plain forms: {2}"),
                        {LabelSettingName(entry), DescribeReplacements(plain.replaced)}));
  }
  // A blank entry is finished here, before the bank is looked at, since no bank is needed for it.
  if (label.cp866.empty()) {
    out << Fill(Tr("Menu entry {1} is blank."), {std::to_string(entry)}) << "\n";
    return kExitSuccess;
  }
  // The label is shown converted back from the bytes just stored, so the teacher sees any plain
  // forms in it and not the text as typed.
  out << Fill(Tr("Menu entry {1} reads \"{2}\"; the station shows it when it starts."),
              {std::to_string(entry), Cp866ToUtf8(label.cp866)})
      << "\n";
  // The label is kept: the bank may be copied in later. Until then a
  // student who picks the entry meets the station's bank error.
  if (const std::string problem = BankProblem(dir, entry); !problem.empty()) {
    PrintWarning(err, Fill(Tr("{1}; a student who picks menu entry {2} gets the station's bank "
                              "error"),
                           {problem, std::to_string(entry)}));
  }
  return kExitSuccess;
}

int RunLabelsShow(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  const auto settings = ReadSettingsFor(dir, err);
  if (!settings) return kExitRefused;
  std::vector<std::string> problems;
  for (int entry = 1; entry <= kMenuEntryCount; ++entry) {
    const std::string words = EntryWords(entry, settings->labels);
    // Entries below 10 get one blank before the number and one after the bank's name, because both
    // are a character shorter there: work9.dan against work10.dan. This keeps the words in one
    // column.
    out << (entry < 10 ? " " : "") << entry << "  " << BankFileNameOf(entry)
        << (entry < 10 ? " " : "") << "  " << (words.empty() ? std::string(Tr("(blank)")) : words);
    // The entries a student sees need their banks; a blank one is left to
    // the teacher who leaves it so.
    if (std::string problem = words.empty() ? "" : BankProblem(dir, entry); !problem.empty()) {
      out << "  " << Tr("(no usable bank)");
      // Collected and printed after the loop, so the warnings do not break up the list. They leave
      // the exit status at success.
      problems.push_back(std::move(problem));
    }
    out << "\n";
  }
  for (const std::string& problem : problems) PrintWarning(err, problem);
  return kExitSuccess;
}

void AddLabelsSetCommand(CLI::App& labels, int& status) {
  struct Options {
    std::string dir = ".";
    int entry = 0;
    std::string text;
  };
  // The options live on the heap and the callback shares them, because CLI11 fills them in while
  // parsing, after this function has returned. status is held by reference and has to outlive the
  // parse in the same way.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      labels, "set",
      TrLater("Give menu entry 9 to 12 (work9.dan to work12.dan) a label in DIR/station.conf: "
              "UTF-8 text that CP866 can show, at most 42 characters; an empty TEXT leaves the "
              "entry blank. station.conf must hold the lock codes already (examctl codes set)"));
  // This check is what keeps the index in RunLabelsSet within the labels.
  command.add_option("ENTRY", options->entry, Tr("Menu entry, 9 to 12"))
      ->required()
      ->check(NumberFromTo(exam::kFirstLabelledEntry, exam::kLastLabelledEntry))
      ->type_name("9-12");
  // Required although it may be empty, so an entry is blanked only by an explicit empty argument
  // and not by leaving the text out.
  command.add_option("TEXT", options->text, Tr("The label"))->required();
  command.add_option("DIR", options->dir, Tr("Station directory"))->capture_default_str();
  command.callback([options, &status] {
    status = RunLabelsSet(options->dir, options->entry, options->text, std::cout, std::cerr);
  });
}

void AddLabelsShowCommand(CLI::App& labels, int& status) {
  // Shared with the callback for the same reason as the options of the set command: parsing writes
  // to it after this function has ended.
  auto dir = std::make_shared<std::string>(".");
  CLI::App& command = AddCommand(
      labels, "show", TrLater("List the twelve menu entries as the station in DIR shows them"));
  command.add_option("DIR", *dir, Tr("Station directory"))->capture_default_str();
  command.callback([dir, &status] { status = RunLabelsShow(*dir, std::cout, std::cerr); });
}

}  // namespace exam::admin
