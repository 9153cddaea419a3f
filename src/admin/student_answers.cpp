#include "admin/student_answers.h"

#include <cstdio>

#include "admin/exit_status.h"
#include "admin/items_command.h"
#include "admin/journal_reader.h"
#include "admin/number_format.h"

namespace exam::admin {
namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

std::string Outcome(const JournalQuestion& q) {
  switch (q.end) {
    case AnswerEnd::Answer:
      return "answer " + std::to_string(q.answer) + " in " + Seconds(q.seconds) + ", score " +
             DecimalText(q.score);
    case AnswerEnd::Esc:
      return "no answer (Esc after " + Seconds(q.seconds) + "), score 0";
    case AnswerEnd::Timeout:
      break;
  }
  return "no answer (the time ran out, " + Seconds(q.seconds) + "), score 0";
}

}  // namespace

std::string StudentAnswers(const std::vector<JournalEntry>& entries, BankShelf& banks) {
  std::string out;
  for (const JournalEntry& e : entries) {
    if (!out.empty()) out += "\n";
    out += e.surname + ", group " + e.group + ": test " + std::to_string(e.test) + " (" + e.bank +
           "), " + e.time + ", mark " + DecimalText(e.mark) + "\n";
    const BankKey* bank = banks.Find(e.bank, e.bankSha256);
    int position = 0;
    for (const JournalQuestion& q : e.questions) {
      out += "  " + std::to_string(++position) + ". Question " + std::to_string(q.number) + ": " +
             Outcome(q) + "\n";
      const QuestionKey* key = bank ? bank->Question(q.number) : nullptr;
      if (key == nullptr) continue;
      out += "     " + key->text + "\n";
      for (int k = 1; k <= 5; ++k) {
        if (key->answers[k].empty() && q.answer != k) continue;
        const bool right = key->best > 0 && key->scores[k] == key->best;
        const std::string mark = std::string(q.answer == k ? ">" : " ") + (right ? "*" : " ");
        out += "    " + mark + " " + std::to_string(k) + ") " + key->answers[k] + "  [" +
               DecimalText(key->scores[k]) + "]\n";
      }
    }
    if (bank == nullptr) {
      out += "  (" + e.bank + " in the version of this test is not at hand: no texts)\n";
    }
  }
  if (!out.empty()) out += "\n> chosen   * right answer   [score]\n";
  return out;
}

int RunResultsStudent(const StudentRequest& request, std::ostream& out, std::ostream& err) {
  const auto log = ReadJournalFile(request.journal, err);
  if (!log) return kExitFileFailed;
  JournalFilter filter;
  filter.surname = request.surname;
  filter.group = request.group;
  const auto entries = Filtered(log->entries, filter);
  if (entries.empty()) {
    err << "examctl: no journal line of " << request.surname
        << (request.group ? " in group " + *request.group : "") << " in " << request.journal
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
