/*
 * Filters the answer journal down to one student's lines and prints each test with its questions,
 * adding the answers' texts and scores when the bank is found. AddStudentCommand binds the command
 * line to a StudentRequest, and its callback runs RunResultsStudent, which reads the journal,
 * keeps the matching entries and hands them to StudentAnswers for layout. One BankShelf serves
 * both the reading and the layout, and its messages collect in a held stream. Nothing goes to out
 * until the whole text is built, so a failed or empty search leaves it untouched.
 */
#include "admin/results/student_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/journal_bank_check.h"
#include "admin/journal/journal_files.h"
#include "admin/journal/journal_reader.h"
#include "admin/results/name_suggestions.h"
#include "records/seat_state.h"

namespace exam::admin {
namespace {

// Rounds to one decimal place before the decimal point is set: 12.34 with a comma gives 12,3.
std::string Seconds(double s, char point) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return Fill(Tr("{1} s"), {WithDecimalPoint(text, point)});
}

std::string Outcome(const JournalQuestion& q, char point) {
  switch (q.end) {
    case AnswerEnd::Answer:
      return Fill(
          Tr("answer {1} in {2}, score {3}"),
          {std::to_string(q.answer), Seconds(q.seconds, point), DecimalText(q.score, point)});
    case AnswerEnd::Esc:
      return Fill(Tr("no answer (Esc after {1}), score 0"), {Seconds(q.seconds, point)});
    case AnswerEnd::Timeout:
      // Leaves the switch for the return below, which also gives the function a result should end
      // hold a value outside the enumeration.
      break;
  }
  return Fill(Tr("no answer (the time ran out, {1}), score 0"), {Seconds(q.seconds, point)});
}

}  // namespace

std::string StudentAnswers(const std::vector<JournalEntry>& entries, BankShelf& banks,
                           char decimalPoint) {
  std::string out;
  for (const JournalEntry& e : entries) {
    if (!out.empty()) out += "\n";
    out += Fill(Tr("{1}, group {2}: test {3} ({4}), {5}, mark {6}"),
                {VisibleText(e.surname), VisibleText(e.group), std::to_string(e.test),
                 VisibleText(e.bank), VisibleText(e.time), DecimalText(e.mark, decimalPoint)}) +
           "\n";
    // 100 percent is the ordinary time and goes unmentioned.
    if (e.timePercent != 100) {
      out +=
          "  " +
          Fill(Tr("Time factor {1}: {2} seconds per question."),
               {TimeFactorText(e.timePercent), std::to_string(SecondsPerQuestion(e.timePercent))}) +
          "\n";
    }
    if (e.record == RecordState::Abandoned) {
      out += "  " + std::string(Tr("The attempt was abandoned unfinished: no mark was recorded.")) +
             "\n";
    }
    if (!e.resumed.empty()) {
      out += "  " + Fill(Tr("Resumed after an interruption at {1}."), {VisibleText([&] {
                           std::string times;
                           for (const std::string& t : e.resumed) {
                             if (!times.empty()) times += ", ";
                             times += t;
                           }
                           return times;
                         }())}) +
             "\n";
    }
    if (e.record == RecordState::NotWritten) {
      out += "  " + std::string(Tr("The station could not write this mark to student.rez.")) + "\n";
    } else if (e.record == RecordState::Unconfirmed) {
      out += "  " +
             std::string(Tr("The station wrote this mark to student.rez, but the disk did not "
                            "confirm it.")) +
             "\n";
    }
    // Looked up by name and hash together, so a bank edited since the test does not lend its texts
    // to old answers. Null leaves the bare question lines and the note after the loop.
    const BankKey* bank = banks.Find(e.bank, e.bankSha256);
    int position = 0;
    for (const JournalQuestion& q : e.questions) {
      out +=
          "  " +
          Fill(Tr("{1}. Question {2}: {3}"),
               {std::to_string(++position), std::to_string(q.number), Outcome(q, decimalPoint)}) +
          "\n";
      // Null without a bank, and also when the bank has no question of this number; either way the
      // outcome line above stands alone.
      const QuestionKey* key = bank ? bank->Question(q.number) : nullptr;
      if (key == nullptr) continue;
      out += "     " + key->text + "\n";
      for (int k = 1; k <= 5; ++k) {
        // An empty answer slot is left out unless the student chose it, so the chosen answer shows
        // even without a text.
        if (key->answers[k].empty() && q.answer != k) continue;
        // Every answer with the top score counts as right: scores 0, 2, 2 star the last two. When
        // the best score is 0 no answer is starred, or all the zeros would be.
        const bool right = key->best > 0 && key->scores[k] == key->best;
        // Two columns, chosen then right: ">*" is a right choice, "> " a wrong one and " *" a
        // right answer passed over.
        const std::string mark = std::string(q.answer == k ? ">" : " ") + (right ? "*" : " ");
        out += "    " + mark + " " + std::to_string(k) + ") " + key->answers[k] + "  [" +
               DecimalText(key->scores[k], decimalPoint) + "]\n";
      }
    }
    if (bank == nullptr) {
      out += "  " +
             Fill(Tr("({1} in the version of this test is not at hand: no texts)"),
                  {VisibleText(e.bank)}) +
             "\n";
    }
  }
  // The legend comes once, after all the tests; without entries the result stays empty.
  if (!out.empty()) out += std::string("\n") + Tr("> chosen   * right answer   [score]") + "\n";
  return out;
}

int RunResultsStudent(const StudentRequest& request, std::ostream& out, std::ostream& err) {
  // What the banks say goes out in its place after the journal's messages.
  std::ostringstream held;
  // Built over held, so held has to be declared first and outlive it.
  BankShelf banks(held);
  banks.SetDirectory(request.banks ? std::filesystem::path(*request.banks)
                                   : DirectoryOf(request.journal));
  JournalFilter filter;
  filter.surname = request.surname;
  filter.group = request.group;
  const JournalSelection selection(filter);
  // Only the student's lines are kept: they are what is shown.
  std::vector<JournalEntry> entries;
  NameSuggestions suggestions(request.surname, request.group);
  const auto keep = [&](const JournalEntry& e) {
    if (selection.Matches(e)) {
      entries.push_back(e);
    } else if (entries.empty()) {
      // Suggestions serve only the message for an empty result, so collecting them stops at the
      // first match.
      suggestions.Look(e.surname, e.group);
    }
  };
  if (!ReadJournalWithBanks(request.journal, banks, held, keep, err)) return kExitFileFailed;
  if (entries.empty()) {
    std::string message = request.group ? Fill(Tr("no journal line of {1} in group {2} in {3}"),
                                               {request.surname, *request.group, request.journal})
                                        : Fill(Tr("no journal line of {1} in {2}"),
                                               {request.surname, request.journal});
    // The near names are added only when there are some; otherwise the message ends with the
    // journal's name.
    if (const auto near = suggestions.Nearest(); !near.empty()) {
      message += "; " + Fill(Tr("did you mean {1}?"), {Joined(near, Tr(" or "))});
    }
    PrintError(err, message);
    return kExitRefused;
  }
  // The layout runs before PrintHeld because its bank lookups can still add messages to held;
  // printed the other way round, those would be lost.
  const std::string answers = StudentAnswers(entries, banks, LocaleDecimalPoint());
  PrintHeld(held, err);
  out << answers;
  return kExitSuccess;
}

void AddStudentCommand(CLI::App& results, int& status) {
  struct Options {
    StudentRequest request;
  };
  // CLI11 keeps references to these fields and fills them while parsing, after this function has
  // returned. The callback's copy of the shared pointer keeps them alive; status is held by
  // reference and must outlive the parse as well.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "student",
      TrLater("What a student was asked and answered, test by test, from the answer journal, "
              "with the texts of the questions and answers when the banks are at hand"));
  command
      .add_option("SURNAME", options->request.surname, Tr("The surname as typed at the station"))
      ->required();
  command.add_option("--group", options->request.group, Tr("Only this study group"));
  command.add_option("--journal", options->request.journal, Tr("Answer journal"))
      ->capture_default_str();
  command.add_option("--banks", options->request.banks,
                     Tr("Directory of the bank files (by default the journal's)"));
  command.callback(
      [options, &status] { status = RunResultsStudent(options->request, std::cout, std::cerr); });
}

}  // namespace exam::admin
