/*
 * Holds journal entries against the bank with the digest they name. DeniedByBank finds the bank
 * and files a warning when BankDisagreement, which stops at the first contradiction, gives a
 * reason. An entry without a digest or without a fitting bank passes unchallenged.
 */
#include "admin/journal/journal_bank_check.h"

#include <algorithm>
#include <cmath>

#include "admin/core/diagnostics.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"

namespace exam::admin {

std::string BankDisagreement(const JournalEntry& entry, const BankKey& bank) {
  // The station draws from all questions but the last.
  const auto asked = static_cast<int>(bank.questions.size()) - 1;
  // The place in the test, from 1, as opposed to q.number, the place in the bank; the messages
  // name both.
  int position = 0;
  for (const JournalQuestion& q : entry.questions) {
    ++position;
    const std::string where = std::to_string(position);
    // With 31 questions in the bank asked is 30, and number 31 is refused. For numbers from 1 up
    // this also ensures that Question below does not return null.
    if (q.number > asked) {
      return Fill(
          Tr("question {1}: {2} does not ask question {3}: it asks questions 1 to {4}"),
          {where, VisibleText(entry.bank), std::to_string(q.number), std::to_string(asked)});
    }
    // Esc and a time-out have no chosen answer whose score could be compared.
    if (q.end != AnswerEnd::Answer) continue;
    // The tolerance below is relative for scores above 1 and absolute under it: 5e-9 for a score
    // of 5, 1e-9 for 0.5.
    const double score = bank.Question(q.number)->scores[q.answer];
    // Both are the same single-precision product written to 7 digits.
    if (std::fabs(q.score - score) > 1e-9 * std::max(1.0, std::fabs(score))) {
      return Fill(Tr("question {1}: the score {2} is not what answer {3} of question {4} gives in "
                     "{5} ({6})"),
                  {where, DecimalText(q.score), std::to_string(q.answer), std::to_string(q.number),
                   VisibleText(entry.bank), DecimalText(score)});
    }
  }
  return {};
}

bool DeniedByBank(const JournalEntry& entry, int line, BankShelf& banks, const std::string& path,
                  Diagnostics& denied) {
  // A line that names no digest may have been made with another version.
  if (entry.bankSha256.empty()) return false;
  const BankKey* bank = banks.Find(entry.bank, entry.bankSha256);
  if (bank == nullptr) return false;
  const std::string reason = BankDisagreement(entry, *bank);
  if (reason.empty()) return false;
  denied.Warning(path, line, Fill(Tr("not a journal line, skipped: {1}"), {reason}));
  return true;
}

void DropLinesTheBanksDeny(JournalLog& log, BankShelf& banks, const std::string& path,
                           std::ostream& err) {
  Diagnostics damaged;
  // The condition also files the warning. It is applied exactly once to each line, so none is
  // reported twice.
  std::erase_if(log.entries, [&](const JournalLine& l) {
    return DeniedByBank(l.entry, l.line, banks, path, damaged);
  });
  PrintDiagnostics(damaged, err);
}

}  // namespace exam::admin
