/*
 * Prints one student's tests from the journal as text. RunResultsStudent reads the journal,
 * filters it by surname and group, points a BankShelf at a directory and passes both to
 * StudentAnswers, which writes a heading for each test and a line for each question. Outcome words
 * how a question ended, and the bank, when found, supplies the texts.
 */
#include "admin/student_answers.h"

#include <cstdio>

#include "admin/exit_status.h"
#include "admin/items_command.h"
#include "admin/journal_reader.h"
#include "admin/number_format.h"
#include "admin/translation.h"

namespace exam::admin {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return Fill(Tr("{1} s"), {text});
}

std::string Outcome(const JournalQuestion& q) {
  switch (q.end) {
    case AnswerEnd::Answer:
      return Fill(Tr("answer {1} in {2}, score {3}"),
                  {std::to_string(q.answer), Seconds(q.seconds), DecimalText(q.score)});
    case AnswerEnd::Esc:
      return Fill(Tr("no answer (Esc after {1}), score 0"), {Seconds(q.seconds)});
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case AnswerEnd::Timeout:
      break;
  }
  return Fill(Tr("no answer (the time ran out, {1}), score 0"), {Seconds(q.seconds)});
}

}  // namespace

std::string StudentAnswers(const std::vector<JournalEntry>& entries, BankShelf& banks) {
  std::string out;
  for (const JournalEntry& e : entries) {
    if (!out.empty()) out += "\n";
    out += Fill(Tr("{1}, group {2}: test {3} ({4}), {5}, mark {6}"),
                {e.surname, e.group, std::to_string(e.test), e.bank, e.time, DecimalText(e.mark)}) +
           "\n";
    // Looked up by name and hash together, so that texts of another version are not shown beside
    // these answers. Null leaves the question lines without texts.
    const BankKey* bank = banks.Find(e.bank, e.bankSha256);
    int position = 0;
    for (const JournalQuestion& q : e.questions) {
      // position counts the questions as this student met them; q.number is the one the bank is
      // searched by.
      out += "  " +
             Fill(Tr("{1}. Question {2}: {3}"),
                  {std::to_string(++position), std::to_string(q.number), Outcome(q)}) +
             "\n";
      const QuestionKey* key = bank ? bank->Question(q.number) : nullptr;
      if (key == nullptr) continue;
      out += "     " + key->text + "\n";
      // Answers and scores are indexed from 1, matching q.answer.
      for (int k = 1; k <= 5; ++k) {
        // An empty answer slot is skipped unless the student chose it, so the choice stays
        // visible.
        if (key->answers[k].empty() && q.answer != k) continue;
        // Answers that tie for the best score are all starred: scores 2, 2, 0 star the first two.
        // Without best > 0, a question whose scores are all 0 would have every answer starred.
        const bool right = key->best > 0 && key->scores[k] == key->best;
        const std::string mark = std::string(q.answer == k ? ">" : " ") + (right ? "*" : " ");
        out += "    " + mark + " " + std::to_string(k) + ") " + key->answers[k] + "  [" +
               DecimalText(key->scores[k]) + "]\n";
      }
    }
    if (bank == nullptr) {
      out += "  " +
             Fill(Tr("({1} in the version of this test is not at hand: no texts)"), {e.bank}) +
             "\n";
    }
  }
  // The legend appears only when there was at least one entry to explain.
  if (!out.empty()) out += std::string("\n") + Tr("> chosen   * right answer   [score]") + "\n";
  return out;
}

int RunResultsStudent(const StudentRequest& request, std::ostream& out, std::ostream& err) {
  const auto log = ReadJournalFile(request.journal, err);
  if (!log) return kExitFileFailed;
  JournalFilter filter;
  filter.surname = request.surname;
  filter.group = request.group;
  const auto entries = Filtered(log->entries, filter);
  // Settled before anything goes to out, so a refused request leaves the output empty.
  if (entries.empty()) {
    err << (request.group ? Fill(Tr("examctl: no journal line of {1} in group {2} in {3}"),
                                 {request.surname, *request.group, request.journal})
                          : Fill(Tr("examctl: no journal line of {1} in {2}"),
                                 {request.surname, request.journal}))
        << "\n";
    return kExitRefused;
  }
  BankShelf banks(err);
  banks.SetDirectory(request.banks ? std::filesystem::path(*request.banks)
                                   : DirectoryOf(request.journal));
  out << StudentAnswers(entries, banks);
  return kExitSuccess;
}

}  // namespace exam::admin
