/*
 * Carries out the bank commands build, check and show. The Add functions declare the options with
 * CLI11 and set callbacks that call the matching Run function and store its exit status in the
 * caller's int. Build reads a source, picks its format, parses it and writes a bank only if no
 * error was found; check runs the checkers over each file; show decodes a bank and, for GIFT and
 * Moodle XML, tests whether the result builds back into it. Messages gather in a Diagnostics and
 * are printed together, and the exit status tells a file that failed from content that was
 * refused.
 */
#include "admin/banks/bank_commands.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <variant>

#include "admin/banks/answer_order.h"
#include "admin/banks/bank_checker.h"
#include "admin/banks/key_checks.h"
#include "admin/banks/moodle_xml_export.h"
#include "admin/banks/show.h"
#include "admin/banks/station_read.h"
#include "admin/banks/writer.h"
#include "admin/core/command_line.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/line_index.h"
#include "admin/core/menu_entry_words.h"
#include "admin/core/source_text.h"
#include "admin/core/standard_streams.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "base/file_mode.h"
#include "records/menu_labels.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

// The menu entry whose bank a file named work1.dan to work12.dan is; 0 for
// any other name.
int MenuEntryOfBank(const std::string& name) {
  // The whole name has to match, so a copy such as "work1.dan.bak" belongs to no entry.
  for (int entry = 1; entry <= kMenuEntryCount; ++entry) {
    if (name == BankFileNameOf(entry)) return entry;
  }
  return 0;
}

// Where a bank beside a station.conf will appear in the station's menu, or
// why the station there will not start at all.
void NoteMenuEntry(const std::string& file, Diagnostics& diagnostics) {
  const std::filesystem::path path(file);
  const int entry = MenuEntryOfBank(path.filename().string());
  // A bare name such as "work3.dan" has no parent path, and the settings are then looked for in
  // the current directory.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  // A file that is not named as a menu bank, or has no settings beside it, brings no message at
  // all.
  if (entry == 0 || !HasStationSettingsFile(dir)) return;
  const auto read = ReadStationSettings(dir);
  // An error ends the function here, which is what lets std::get further down take the settings
  // without throwing.
  if (const auto* error = std::get_if<SettingsError>(&read)) {
    std::string where = error->file;
    // Gives "file:12" when the error has a line and the file alone when it concerns the whole of
    // it.
    if (error->line > 0) where.append(":").append(std::to_string(error->line));
    diagnostics.Warning(
        file, 0, Fill(Tr("the station here will not start: {1}: {2}"), {where, error->message}));
    return;
  }
  const std::string words = EntryWords(entry, std::get<StationSettings>(read).labels);
  const std::string number = std::to_string(entry);
  if (words.empty()) {
    diagnostics.Note(file, 0,
                     Fill(Tr("menu entry {1} is blank in the station's menu; give it a label "
                             "with examctl labels set {1} TEXT"),
                          {number}));
  } else {
    diagnostics.Note(
        file, 0, Fill(Tr("appears in the station's menu as entry {1} \"{2}\""), {number, words}));
  }
}

}  // namespace

namespace {

// The source's format: as asked, else from the extension, else from the
// content; with how it was chosen, for the message when nothing is found.
struct ChosenFormat {
  // Not null in what ChooseFormat returns, as each branch tests its pointer first; RunBankBuild
  // relies on that when it dereferences it. Nothing here owns or frees it.
  const SourceFormat* format;
  std::string how;
};

// The bytes are looked at only when neither the request nor the file's extension settles the
// format, so text that resembles another format does not override either. With nullopt the build
// stops before parsing.
std::optional<ChosenFormat> ChooseFormat(const BuildRequest& request, std::string_view bytes) {
  if (request.format != nullptr) return ChosenFormat{request.format, Tr("as --format asks")};
  if (const auto* byName = FormatOfFile(request.source)) {
    return ChosenFormat{byName, Fill(Tr("from the extension {1}"),
                                     {std::filesystem::path(request.source).extension().string()})};
  }
  if (const auto* byContent = FormatOfContent(bytes)) {
    return ChosenFormat{byContent, Tr("from what it holds")};
  }
  return std::nullopt;
}

// "; 2 left out; 1 error, 3 warnings": the questions left out and the
// messages of each severity, those that are not 0; nothing when all are.
std::string WithCounts(const Diagnostics& diagnostics, int leftOut) {
  std::string out;
  // Each part brings its own "; ", so the result can be put straight after the text before it,
  // also when it is empty.
  if (leftOut > 0) {
    // Both English forms are the same, but the number is still passed because a translation may
    // need a different form for each plural.
    out = "; " + Fill(TrN("{1} left out", "{1} left out", static_cast<unsigned long>(leftOut)),
                      {std::to_string(leftOut)});
  }
  // Gathered apart from out because the severities are joined by commas while the group as a whole
  // follows a semicolon. With no errors, 3 warnings and 1 note it ends as "; 3 warnings, 1 note".
  std::string counts;
  const auto add = [&](const std::string& count) {
    counts.append(counts.empty() ? "" : ", ").append(count);
  };
  const auto n = [&](Severity severity) {
    return static_cast<unsigned long>(diagnostics.Count(severity));
  };
  if (const unsigned long errors = n(Severity::Error); errors > 0) {
    add(Fill(TrN("{1} error", "{1} errors", errors), {std::to_string(errors)}));
  }
  if (const unsigned long warnings = n(Severity::Warning); warnings > 0) {
    add(Fill(TrN("{1} warning", "{1} warnings", warnings), {std::to_string(warnings)}));
  }
  if (const unsigned long notes = n(Severity::Note); notes > 0) {
    add(Fill(TrN("{1} note", "{1} notes", notes), {std::to_string(notes)}));
  }
  return counts.empty() ? out : out + "; " + counts;
}

}  // namespace

// The output path is written to only by WriteOutput near the end, after everything that can refuse
// the source, so a refused build leaves a bank already there as it was. Files that cannot be read
// or written give kExitFileFailed, and a source that is turned down gives kExitRefused.
int RunBankBuild(const BuildRequest& request, std::ostream& err) {
  std::string error;
  const auto bytes = ReadInput(request.source, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  const std::string name = InputName(request.source);
  const auto chosen = ChooseFormat(request, *bytes);
  if (!chosen) {
    PrintError(err,
               Fill(Tr("{1}: cannot tell the format: it holds neither GIFT answer blocks {...} nor "
                       "Aiken \"ANSWER:\" lines; name it with --format {2}"),
                    {name, FormatNamesInWords()}));
    return kExitRefused;
  }
  Diagnostics diagnostics;
  // Problems in the source go into diagnostics and do not stop the build here; the questions that
  // could be parsed go on to the next steps.
  SourceBank source = ParseSource(*bytes, *chosen->format, name, diagnostics);
  // Must come before WriteBank, which takes the answers in the order they have then. The test is
  // for a seed being present, so a seed of 0 shuffles too. Without shuffling, the warning needs
  // more than half of the questions: 6 of 10 bring it, 5 of 10 do not, and an empty source gives 0
  // > 0 and stays quiet.
  if (request.shuffleSeed) {
    ShuffleAnswers(source, *request.shuffleSeed);
  } else if (const int first = QuestionsWithTheBestAnswerFirst(source);
             first * 2 > static_cast<int>(source.questions.size())) {
    diagnostics.Warning(name, 0,
                        Fill(Tr("the best answer stands first in {1} of {2} questions, and the "
                                "station shows answers in this order with its bar on the first: "
                                "reorder them, or build with --shuffle-answers[=SEED]"),
                             {std::to_string(first), std::to_string(source.questions.size())}));
  }
  // Stays empty when the source has no question, and that alone is enough to refuse the build
  // below.
  std::optional<std::string> bank;
  // Takes skipUnfit in to WriteBank and brings back the numbers written and left out for the
  // closing line.
  BankWriting writing;
  writing.skipUnfit = request.skipUnfit;
  if (!source.questions.empty()) {
    // Built even after errors in the source, so that all of them are shown.
    bank = WriteBank(source, name, diagnostics, writing);
  } else if (!FindInvalidUtf8(WithoutByteOrderMark(*bytes))) {
    // Reached only for text that is valid UTF-8, so advice to name another format is not given
    // where the encoding is the trouble.
    const std::string title(chosen->format->title);
    if (!source.otherTypes.empty()) {
      // The format was read right: only the types are wrong.
      std::vector<std::string> types;
      // Makes one piece for each type with its count, joined in the message as "essay: 3;
      // matching: 2".
      for (const auto& [type, count] : source.otherTypes) {
        types.push_back(type + ": " + std::to_string(count));
      }
      const int count = OtherTypeCount(source);
      diagnostics.Error(
          name, 0,
          Fill(TrN("no multiple-choice question found: the {1} question read is of a type the "
                   "station cannot ask ({2})",
                   "no multiple-choice question found: the {1} questions read are of types the "
                   "station cannot ask ({2})",
                   static_cast<unsigned long>(count)),
               {std::to_string(count), Joined(types, "; ")}));
    } else if (diagnostics.HasErrors()) {
      // A note is enough here, since an error that explains the refusal is already among the
      // messages. In the last branch there is none, so the message there has to be the error
      // itself.
      diagnostics.Note(name, 0,
                       Fill(Tr("no question could be read: read as {1} ({2}); if it is written in "
                               "another format, name it with --format {3}"),
                            {title, chosen->how, FormatNamesInWords()}));
    } else {
      diagnostics.Error(name, 0,
                        Fill(Tr("no multiple-choice question found: read as {1} ({2}); if it is "
                                "written in another format, name it with --format {3}"),
                             {title, chosen->how, FormatNamesInWords()}));
    }
  }
  // A bank may have been built although the source had errors, so having one is not enough to
  // write it.
  const bool refused = !bank || diagnostics.HasErrors();
  PrintDiagnostics(diagnostics, err);
  // What was done, last, for a source read as text: the reason of a
  // refusal may stand far above.
  const bool sayOutcome = !request.quiet && !FindInvalidUtf8(WithoutByteOrderMark(*bytes));
  const std::string bankName =
      request.output == kStandardStreamName ? std::string(Tr("<stdout>")) : request.output;
  if (refused) {
    if (sayOutcome) {
      // Questions left out are counted as 0 because no bank was written that they could be missing
      // from.
      err << Fill(Tr("{1}: not written"), {bankName}) << WithCounts(diagnostics, /*leftOut=*/0)
          << '\n';
    }
    return kExitRefused;
  }
  // A failed write returns before the closing line, which would otherwise name a bank that was not
  // written.
  if (!WriteOutput(request.output, *bank, error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  if (sayOutcome) {
    // The station does not ask the last question of a bank, hence count - 1: 25 questions written
    // are reported as 24 asked.
    const auto count = static_cast<unsigned long>(writing.written);
    err << Fill(TrN("{1}: {2} question, the station asks {3}",
                    "{1}: {2} questions, the station asks {3}", count),
                {bankName, std::to_string(count), std::to_string(count - 1)})
        << WithCounts(diagnostics, writing.leftOut) << '\n';
  }
  return kExitSuccess;
}

// Goes on after a file that cannot be read, so one run reports on all the files named. Findings go
// to out and failures to read go to err. If both kinds of trouble occur, the unreadable file
// decides the exit status.
int RunBankCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  bool unreadable = false;
  bool errors = false;
  for (const auto& file : files) {
    std::string error;
    const auto bytes = ReadBankFile(file, error);
    if (!bytes) {
      PrintError(err, error);
      unreadable = true;
      continue;
    }
    // A new one for each file, so that its messages are printed together and its errors are not
    // counted again for the next.
    Diagnostics diagnostics;
    CheckBank(*bytes, InputName(file), diagnostics);
    CheckAnswerKeys(*bytes, InputName(file), diagnostics);
    // Standard input has no path whose permissions could be looked at.
    if (file != kStandardStreamName && IsWritableByOthers(file)) {
      diagnostics.Warning(file, 0,
                          Tr("any user can change this bank (a student could rewrite its "
                             "answers); take the right away with chmod o-w"));
    }
    NoteMenuEntry(file, diagnostics);
    PrintDiagnostics(diagnostics, out);
    // Once set it stays set, so a later file without errors does not hide an earlier one with
    // them. Warnings are printed but do not change the exit status.
    errors = errors || diagnostics.HasErrors();
  }
  if (unreadable) return kExitFileFailed;
  return errors ? kExitRefused : kExitSuccess;
}

namespace {

// The bank as Moodle XML on out; on err what Moodle could not take as it
// stands, and whether the XML builds back into this bank.
void ShowMoodleXml(const std::string& bytes, const StationBankReading& reading,
                   const std::string& file, const std::string& name, std::ostream& out,
                   std::ostream& err) {
  // Takes the export's own messages first and the result of the rebuild after them, and is printed
  // to err at the end. out thus holds nothing but the XML and can be redirected to a file.
  Diagnostics d;
  const std::string xml =
      BankAsMoodleXml(reading.scan.Records, name, LineIndex(bytes), InputName(file), d);
  out << xml;
  // After a failed read the records lack the question the file broke off in, so no comparison with
  // the whole bank is made; RunBankShow reports the failure itself.
  if (!reading.readFailed) {
    if (const auto line = MoodleXmlRebuildDifference(bytes, xml)) {
      // No value means that the rebuilt bank is the same, 0 that the XML gave no bank at all, and
      // any other number is the line from which the two differ.
      d.Warning(InputName(file), *line,
                *line == 0 ? Tr("this XML does not build into a bank (see examctl bank check)")
                           : Tr("building this XML gives a bank that differs from here on"));
    }
  }
  PrintDiagnostics(d, err);
}

}  // namespace

// Shows the complete questions even of a bank the station cannot read to its end, then reports the
// failure and returns kExitRefused, so that a script can tell partial output from a whole bank. A
// difference found by the rebuild is only a warning and leaves the status at success.
int RunBankShow(const std::string& file, ShowFormat format, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto bytes = ReadBankFile(file, error);
  if (!bytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  const StationBankReading reading = ReadBankAsStation(*bytes);
  // Refers into reading, which therefore has to live as long as records is used.
  const auto& records = reading.scan.Records;
  // The bank's name in the GIFT's first line; one read from stdin has none.
  const std::string name = file == kStandardStreamName
                               ? std::string("workN.dan")
                               : std::filesystem::path(file).filename().string();
  if (format == ShowFormat::Gift) {
    const std::string gift = BankAsGift(records, name);
    out << gift;
    // As with the XML, only a bank read to its end is compared with what its GIFT builds into.
    if (!reading.readFailed) {
      if (const auto line = GiftRebuildDifference(*bytes, gift)) {
        Diagnostics d;
        d.Warning(InputName(file), *line,
                  *line == 0 ? Tr("this GIFT does not build into a bank (see examctl bank check)")
                             : Tr("building this GIFT gives a bank that differs from here on"));
        PrintDiagnostics(d, err);
      }
    }
  } else if (format == ShowFormat::MoodleXml) {
    ShowMoodleXml(*bytes, reading, file, name, out, err);
  } else {
    out << BankListing(records);
  }
  // Comes after the output, so what could be read has been shown by the time the error is printed.
  if (reading.readFailed) {
    // Named at the question the file ends inside, as bank check names it.
    Diagnostics d;
    d.Error(InputName(file), LineIndex(*bytes).LineOf(reading.scan.Current.QuestionLineOffset[1]),
            Fill(Tr("the station cannot read this bank to its end; only the {1} complete questions "
                    "are shown (see examctl bank check)"),
                 {std::to_string(records.size())}));
    PrintDiagnostics(d, err);
    return kExitRefused;
  }
  return kExitSuccess;
}

// status is kept by reference in the callback and set only if this command is the one run, so the
// caller's variable has to live until parsing is over.
void AddBankBuildCommand(CLI::App& bank, int& status) {
  struct Options {
    BuildRequest request;
    std::string format;
    // Holds 1 even when the flag is absent, so it cannot tell whether shuffling was asked for; the
    // callback goes by the option's count.
    std::uint32_t shuffleSeed = 1;
  };
  // CLI11 writes the parsed values into these variables after this function has returned. The
  // callback's shared pointer keeps them alive until then, where a local would be gone.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      bank, "build",
      TrLater("Build a bank file from GIFT, Aiken or Moodle XML (UTF-8). In GIFT a comment line "
              "\"// weight: 2\" before a question sets its weight (default 1)."));
  command.add_option("SOURCE", options->request.source, Tr("Question source"))->required();
  command.add_option("-o,--output", options->request.output, Tr("Bank file to write (workN.dan)"))
      ->required();
  // The check turns unknown names away during parsing, so FormatNamed in the callback is given
  // only names and aliases from the list.
  command
      .add_option("--format", options->format, Tr("Source format; by default from the extension"))
      ->check(OneOf(FormatNamesAndAliases()))
      ->type_name(FormatNamesChoice());
  // A CLI11 flag takes a value only after "=". In "--shuffle-answers 7" the 7 would be read as a
  // positional argument and not as the seed.
  CLI::Option* shuffle = command.add_flag(
      "--shuffle-answers", options->shuffleSeed,
      Tr("Reorder each question's answers; the same SEED (default 1) gives the same order"));
  shuffle->type_name("[=SEED]");
  command.add_flag("-q,--quiet", options->request.quiet,
                   Tr("Leave out the last line, which says what was written"));
  command.add_flag("--skip-unfit", options->request.skipUnfit,
                   Tr("Leave out the questions that break the station's limits (text too long, "
                      "more than five answers, characters CP866 lacks, pictures, TeX formulas), "
                      "each named, and build the rest"));
  command.callback([options, shuffle, &status] {
    // Works on a copy, so the format and seed filled in here do not change the parsed options.
    // Each is set only if its option was given, which leaves ChooseFormat and the shuffle test in
    // RunBankBuild to see what was asked for.
    BuildRequest request = options->request;
    if (!options->format.empty()) request.format = FormatNamed(options->format);
    if (shuffle->count() > 0) request.shuffleSeed = options->shuffleSeed;
    status = RunBankBuild(request, std::cerr);
  });
}

void AddBankCheckCommand(CLI::App& bank, int& status) {
  // Shared with the callback for the same reason as the options of build: parsing fills it after
  // this function has returned.
  auto files = std::make_shared<std::vector<std::string>>();
  CLI::App& command =
      AddCommand(bank, "check", TrLater("Report what would make the station stop or misbehave"));
  // Being required, the list has at least one file when the callback runs, so a check of nothing
  // cannot end in success.
  command.add_option("FILE", *files, Tr("Bank files"))->required();
  command.callback([files, &status] { status = RunBankCheck(*files, std::cout, std::cerr); });
}

void AddBankShowCommand(CLI::App& bank, int& status) {
  struct Options {
    std::string file;
    // Also the value when --format is not given, which the callback turns into the listing.
    std::string format = "text";
  };
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(bank, "show", TrLater("Show a bank decoded, in UTF-8"));
  command.add_option("FILE", options->file, Tr("Bank file"))->required();
  command
      .add_option("--format", options->format,
                  Tr("text (a listing), gift (for bank build) or xml (Moodle XML, for Moodle and "
                     "bank build)"))
      ->check(OneOf({"text", "gift", "xml"}))
      ->type_name("text|gift|xml");
  command.callback([options, &status] {
    // Any name other than "gift" and "xml" becomes the listing. A format added to the list of
    // allowed names needs a case here too, or it would be shown as text without a message.
    const ShowFormat format = options->format == "gift"  ? ShowFormat::Gift
                              : options->format == "xml" ? ShowFormat::MoodleXml
                                                         : ShowFormat::Listing;
    status = RunBankShow(options->file, format, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
