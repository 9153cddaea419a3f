/*
 * Keeps account of questions left out for their type and turns them into warnings. SkipQuestion is
 * called for each one during parsing and both counts it in the bank and holds it in a list;
 * SaySkipped is called at the end and groups that list by type. Types are matched by their exact
 * words.
 */
#include "admin/sources/bank_source.h"

#include <algorithm>

#include "admin/core/translation.h"
#include "admin/sources/question_names.h"

namespace exam::admin {

void CountOtherType(SourceBank& bank, const std::string& type) {
  // A linear search over a vector keeps the types in the order first met, which a map would lose.
  auto found = std::find_if(bank.otherTypes.begin(), bank.otherTypes.end(),
                            [&type](const auto& counted) { return counted.first == type; });
  if (found == bank.otherTypes.end()) {
    bank.otherTypes.emplace_back(type, 1);
  } else {
    ++found->second;
  }
}

int OtherTypeCount(const SourceBank& bank) {
  int count = 0;
  for (const auto& [type, n] : bank.otherTypes) count += n;
  return count;
}

void SkipQuestion(SourceBank& bank, std::vector<SkippedQuestion>& skipped, SkippedQuestion q) {
  // Counting comes first because the move below takes the type's words out of q.
  CountOtherType(bank, q.type);
  skipped.push_back(std::move(q));
}

void SaySkipped(const std::vector<SkippedQuestion>& skipped, const std::string& file,
                Diagnostics& diagnostics) {
  std::vector<std::string> types;  // in the order first met
  for (const SkippedQuestion& q : skipped) {
    if (std::find(types.begin(), types.end(), q.type) == types.end()) types.push_back(q.type);
  }
  for (const std::string& type : types) {
    // Points into skipped, which does not change during the call.
    std::vector<const SkippedQuestion*> of;
    std::vector<std::string> items;
    for (const SkippedQuestion& q : skipped) {
      if (q.type != type) continue;
      of.push_back(&q);
      items.push_back(QuestionItem(q.id, q.line));
    }
    if (of.size() == 1) {
      diagnostics.Warning(file, of[0]->line, of[0]->message);
      continue;
    }
    const auto count = static_cast<unsigned long>(of.size());
    std::string message =
        Fill(TrN("{1} question of type \"{2}\" is skipped; only multiple-choice "
                 "questions go into a bank: {3}",
                 "{1} questions of type \"{2}\" are skipped; only multiple-choice "
                 "questions go into a bank: {3}",
                 count),
             {std::to_string(count), type, ListedItems(items, ", ")});
    // The advice and the line number come from the first question of the type and stand for the
    // whole group.
    if (!of[0]->advice.empty()) message.append("; ").append(of[0]->advice);
    diagnostics.Warning(file, of[0]->line, message);
  }
}

}  // namespace exam::admin
