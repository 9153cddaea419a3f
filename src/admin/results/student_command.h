// `examctl results student`: what one student was asked and answered, test
// by test, for a disputed mark.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/journal/bank_shelf.h"
#include "records/answer_journal.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

// The student's tests in the order taken: each question with the answer
// chosen, how it ended, the seconds and the score; with the texts of the
// question and its answers (chosen and right ones marked) when its bank is
// at hand in the version the line names. UTF-8, numbers with decimalPoint
// (the locale's, LocaleDecimalPoint); what the journal's lines say in words
// with their control characters shown (VisibleText).
std::string StudentAnswers(const std::vector<JournalEntry>& entries, BankShelf& banks,
                           char decimalPoint = '.');

struct StudentRequest {
  std::string surname;
  std::optional<std::string> group;
  std::string journal = "answers.jsonl";
  std::optional<std::string> banks;  // directory; by default the journal's
};

// Exit status 1 when the journal has no line of that student.
int RunResultsStudent(const StudentRequest& request, std::ostream& out, std::ostream& err);

// The command and its options, under results; the exit status goes to status.
void AddStudentCommand(CLI::App& results, int& status);

}  // namespace exam::admin
