/*
 * Carries out the regrade command, from its options to the written file. RunResultsRegrade first
 * refuses an unsuitable output, then reads the bank and the journal, keeps the journal lines of
 * that bank, and compares the questions of each bank version they name with the corrected bank's.
 * Only then does one ResultsRegrader go through the results files in the order given. The new
 * bytes are gathered in memory and written last, so a refusal or a failed read on the way leaves
 * the output untouched.
 */
#include "admin/results/regrade_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "admin/banks/station_read.h"
#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/number_format.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/bank_key.h"
#include "admin/journal/bank_shelf.h"
#include "admin/journal/journal_files.h"
#include "admin/results/regrade.h"
#include "records/file_digest.h"

namespace exam::admin {
namespace {

namespace fs = std::filesystem;

// Compares the files the paths lead to, not their spelling, so "./a" and "a" are the same. An
// error, such as an output that does not exist yet, counts as not the same and lets a new file
// through.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return fs::equivalent(a, b, ignored);
}

// Why the output may not be written where asked, or empty.
std::string OutputRefusal(const RegradeRequest& request) {
  // The list of changes and the counts go to standard output, so the records need a file of their
  // own.
  if (request.output.empty() || request.output == kStandardStreamName) {
    return Tr("name the file for the regraded records with -o");
  }
  // Decided by the name alone, in whatever directory and whether or not the file exists.
  if (fs::path(request.output).filename() == kResultsFile) {
    return Fill(Tr("-o {1}: the regraded records never go over student.rez; name another file, "
                   "and put it in place yourself once it has been checked"),
                {VisibleText(request.output)});
  }
  for (const auto& file : request.resultFiles) {
    if (SameFile(file, request.output)) {
      return Fill(Tr("-o {1}: that is a results file being read; name another file"),
                  {VisibleText(request.output)});
    }
  }
  if (SameFile(request.journal, request.output) || SameFile(request.bank, request.output)) {
    return Fill(Tr("-o {1}: that is a file being read; name another file"),
                {VisibleText(request.output)});
  }
  return {};
}

// Whether the corrected bank may score the lines asked from the version
// with digest sha: the same questions, the same texts (or --force).
// Refusals and warnings go to err.
bool SameQuestions(const BankKey& corrected, const std::string& bankName, const std::string& sha,
                   BankShelf& shelf, bool force, std::ostream& err) {
  // An equal digest means the same bytes, so there are no texts to compare and the shelf is not
  // asked.
  if (sha == corrected.sha256) return true;
  const BankKey* asked = shelf.Find(bankName, sha);
  const std::string shortSha = sha.substr(0, 12);
  if (asked == nullptr) {
    const std::string message =
        Fill(Tr("the version of {1} the students were asked (SHA-256 {2}...) is not at hand, so "
                "its question texts cannot be compared with the corrected bank's; put it beside "
                "the journal, or regrade with --force"),
             {VisibleText(bankName), VisibleText(shortSha)});
    // Without the asked version nothing can be compared: force turns the refusal into a warning
    // and accepts the bank as it is.
    if (!force) {
      PrintError(err, message);
      return false;
    }
    PrintWarning(err, message);
    return true;
  }
  // Refused even with force, because answers are scored by question number. The equal counts also
  // let the loop below use one index for both banks.
  if (asked->questions.size() != corrected.questions.size()) {
    PrintError(err, Fill(Tr("the corrected {1} has {2} questions, but the version the students "
                            "were asked (SHA-256 {3}...) has {4}: a regrade needs the same "
                            "questions in the same places"),
                         {VisibleText(bankName), std::to_string(corrected.questions.size()),
                          VisibleText(shortSha), std::to_string(asked->questions.size())}));
    return false;
  }
  bool same = true;
  // Goes on after a difference, so one run names each question that differs. With force the
  // differences are only warnings and same stays true.
  for (std::size_t n = 0; n < asked->questions.size(); ++n) {
    if (asked->questions[n].text == corrected.questions[n].text) continue;
    const std::string message =
        Fill(Tr("question {1} of the corrected {2} reads \"{3}\", but the students were asked "
                "\"{4}\"; regrade with --force to score it anyway"),
             {std::to_string(n + 1), VisibleText(bankName),
              VisibleText(Shortened(corrected.questions[n].text, 40)),
              VisibleText(Shortened(asked->questions[n].text, 40))});
    if (force) {
      PrintWarning(err, message);
    } else {
      PrintError(err, message);
      same = false;
    }
  }
  return same;
}

std::string Mark(float mark) { return DecimalText(RecordedNumber(mark)); }

}  // namespace

int RunResultsRegrade(const RegradeRequest& request, std::ostream& out, std::ostream& err) {
  if (const std::string refusal = OutputRefusal(request); !refusal.empty()) {
    PrintError(err, refusal);
    return kExitRefused;
  }
  std::string error;
  const auto bankBytes = ReadWholeFile(request.bank, error);
  if (!bankBytes) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // The bank is read in two ways: as the station reads it, for the values and weights, and as a
  // BankKey, for the digest and the question texts.
  const StationBankReading reading = ReadBankAsStation(*bankBytes);
  const auto corrected = ReadBankKey(request.bank, error);
  if (reading.readFailed || !corrected ||
      reading.scan.Records.size() < static_cast<std::size_t>(kMinQuestions)) {
    PrintError(err, Fill(Tr("{1}: the station cannot use this bank (see examctl bank check)"),
                         {VisibleText(request.bank)}));
    return kExitRefused;
  }
  const RegradeKey key = RegradeKeyOf(reading.scan.Records);
  // Journal lines are picked by this name without its directory, so a corrected bank at "fixed/b1"
  // scores the lines that name "b1". Its file must therefore keep the name of the bank that was
  // asked.
  const std::string bankName = fs::path(request.bank).filename().string();

  const auto log = ReadJournalFile(request.journal, err);
  if (!log) return kExitFileFailed;
  std::vector<JournalEntry> entries;
  std::set<std::string> versions;
  for (const JournalLine& line : log->entries) {
    // Skipped before the numbers are looked at, so a line of another, longer bank cannot cause a
    // refusal.
    if (line.entry.bank != bankName) continue;
    for (const JournalQuestion& q : line.entry.questions) {
      // RegradedMark would only give no mark here, and the record would pass as one without a
      // journal line. Stopping the run makes the mismatch visible: with 30 questions in the key, a
      // line that asks question 31 refuses the whole regrade.
      if (q.number > static_cast<int>(key.weights.size())) {
        PrintError(err, Fill(Tr("{1}:{2}: the journal line asks question {3}, which the "
                                "corrected bank does not have"),
                             {VisibleText(request.journal), std::to_string(line.line),
                              std::to_string(q.number)}));
        return kExitRefused;
      }
    }
    // A set, so a version named by many lines is compared, and its differences reported, once.
    versions.insert(line.entry.bankSha256);
    entries.push_back(line.entry);
  }
  // What the shelf writes to held is not shown; SameQuestions reports a version it cannot find on
  // err itself.
  std::ostringstream held;
  BankShelf shelf(held);
  shelf.SetDirectory(DirectoryOf(request.journal));
  bool same = true;
  for (const std::string& sha : versions) {
    // The call stands before "&& same" so that it runs for each version even after one has failed.
    // The other way round, the first refusal would hide the rest.
    same = SameQuestions(*corrected, bankName, sha, shelf, request.force, err) && same;
  }
  if (!same) return kExitRefused;

  // Holds references to entries and key, so both must stay alive and entries must not change while
  // it is used. One regrader serves all the files: a journal line taken by a record of the first
  // is gone for the second.
  ResultsRegrader regrader(entries, key);
  std::string bytes;
  std::vector<MarkChange> changed;
  int unchanged = 0;
  int withoutJournal = 0;
  for (const auto& file : request.resultFiles) {
    const auto results = ReadInput(file, error);
    if (!results) {
      PrintError(err, error);
      return kExitFileFailed;
    }
    Regrading r = regrader.Regrade(*results);
    // The files are joined in the order given into one output.
    bytes += r.bytes;
    for (MarkChange& c : r.changed) changed.push_back(std::move(c));
    unchanged += r.unchanged;
    withoutJournal += r.withoutJournal;
  }
  for (const MarkChange& c : changed) {
    out << Fill(Tr("{1}, {2}, test {3}, {4}: {5} -> {6}"),
                {VisibleText(c.surname), VisibleText(c.group), std::to_string(c.test), c.date,
                 Mark(c.before), Mark(c.after)})
        << '\n';
  }
  out << Fill(Tr("marks changed: {1}, unchanged: {2}; records without a journal line of {3}, "
                 "copied unchanged: {4}"),
              {std::to_string(changed.size()), std::to_string(unchanged), VisibleText(bankName),
               std::to_string(withoutJournal)})
      << '\n';
  // The changes are already printed at this point, so after a failed write the exit status and err
  // tell that no regraded file came of them.
  if (!WriteOutput(request.output, bytes, error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  return kExitSuccess;
}

void AddRegradeCommand(CLI::App& results, int& status) {
  struct Options {
    RegradeRequest request;
  };
  // The options are bound to fields of this object and filled in at parsing, after this function
  // has returned. The callback's copy of the pointer keeps it alive until then; status is held by
  // reference and must live as long.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "regrade",
      TrLater("Give the marks again from the answer journal with a corrected bank's values and "
              "weights, into a new results file"));
  command
      .add_option("--bank", options->request.bank,
                  Tr("The corrected bank, named as the bank the students were asked"))
      ->required()
      ->type_name("FILE");
  command.add_option("--journal", options->request.journal, Tr("Answer journal"))
      ->capture_default_str();
  AddResultFilesArgument(command, options->request.resultFiles);
  command
      .add_option("-o,--output", options->request.output,
                  Tr("Results file to write with the new marks (never student.rez)"))
      ->required();
  command.add_flag("--force", options->request.force,
                   Tr("Regrade although question texts differ from those asked, or that version "
                      "of the bank is not at hand"));
  command.callback(
      [options, &status] { status = RunResultsRegrade(options->request, std::cout, std::cerr); });
}

}  // namespace exam::admin
