#include "admin/results/gradebook.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "admin/core/text_case.h"
#include "admin/results/name_folding.h"

namespace exam::admin {
namespace {

std::tuple<int, int, int> DayOf(const ResultEntry& e) { return {e.year, e.month, e.day}; }

// Whether the result replaces the one held for its test.
bool Replaces(const ResultEntry& candidate, const ResultEntry& held, Attempt attempt) {
  switch (attempt) {
    case Attempt::Best:
      return candidate.mark > held.mark;
    case Attempt::Last:
      return DayOf(candidate) >= DayOf(held);
    case Attempt::First:
      break;
  }
  return DayOf(candidate) < DayOf(held);
}

// The results held for each row and test while the entries are read.
using Chosen = std::map<std::size_t, std::map<int, const ResultEntry*>>;

void Choose(Chosen& chosen, std::size_t row, const ResultEntry& e, Attempt attempt) {
  const ResultEntry*& held = chosen[row][e.test];
  if (held == nullptr || Replaces(e, *held, attempt)) held = &e;
}

void FillMarks(std::vector<GradebookRow>& rows, const Chosen& chosen) {
  for (const auto& [row, tests] : chosen) {
    for (const auto& [test, e] : tests) rows[row].marks[test] = e->mark;
  }
}

// Rows for students as typed, one per folded surname and group, sorted by
// group and surname.
struct TypedRows {
  std::vector<GradebookRow> rows;
  Chosen chosen;
  std::map<std::pair<std::string, std::string>, std::size_t> index;

  void Add(const ResultEntry& e, Attempt attempt) {
    const auto key = std::make_pair(FoldedName(e.group), FoldedName(e.surname));
    auto [at, added] = index.try_emplace(key, rows.size());
    if (added) rows.push_back({e.surname, {}, e.group, {}, {}});
    Choose(chosen, at->second, e, attempt);
  }

  std::vector<GradebookRow> Sorted() {
    FillMarks(rows, chosen);
    std::stable_sort(rows.begin(), rows.end(), [](const GradebookRow& a, const GradebookRow& b) {
      return std::make_pair(UpperCaseLetters(a.group), UpperCaseLetters(a.surname)) <
             std::make_pair(UpperCaseLetters(b.group), UpperCaseLetters(b.surname));
    });
    return std::move(rows);
  }
};

}  // namespace

Gradebook MakeGradebook(const std::vector<ResultEntry>& entries, const Roster* roster,
                        const GradebookRequest& request) {
  const std::optional<std::string> groupKey =
      request.group ? std::optional<std::string>(FoldedName(*request.group)) : std::nullopt;
  Gradebook book;
  std::set<int> tests;
  if (request.test) tests.insert(*request.test);
  TypedRows typed, notListed;
  Chosen chosen;
  // A roster student's row, in the book's order.
  std::map<std::size_t, std::size_t> rowOf;
  if (roster != nullptr) {
    book.fromRoster = true;
    book.hasFirstName = roster->hasFirstName;
    book.identityTitle = roster->identityTitle;
    // Group by group, each in the order its first student comes, and the
    // students of a group in the order of the list.
    std::vector<std::string> groupOrder;
    for (const auto& s : roster->students) {
      if (std::find(groupOrder.begin(), groupOrder.end(), s.groupKeys.front()) ==
          groupOrder.end()) {
        groupOrder.push_back(s.groupKeys.front());
      }
    }
    for (const auto& g : groupOrder) {
      for (std::size_t k = 0; k < roster->students.size(); ++k) {
        const RosterStudent& s = roster->students[k];
        if (s.groupKeys.front() != g || (groupKey && !InGroup(s, *groupKey))) continue;
        rowOf[k] = book.rows.size();
        book.rows.push_back({s.surname, s.firstName, s.Group(), s.identity, {}});
      }
    }
  }
  for (const ResultEntry& e : entries) {
    if (request.test && e.test != *request.test) continue;
    if (groupKey && FoldedName(e.group) != *groupKey) continue;
    tests.insert(e.test);
    if (roster == nullptr) {
      typed.Add(e, request.attempt);
      continue;
    }
    const auto matches = RosterMatches(*roster, e.surname, e.group);
    const auto row = matches.size() == 1 ? rowOf.find(matches[0]) : rowOf.end();
    if (row == rowOf.end()) {
      notListed.Add(e, request.attempt);
    } else {
      Choose(chosen, row->second, e, request.attempt);
    }
  }
  book.tests.assign(tests.begin(), tests.end());
  if (roster == nullptr) {
    book.rows = typed.Sorted();
  } else {
    FillMarks(book.rows, chosen);
    book.notListed = notListed.Sorted();
  }
  return book;
}

}  // namespace exam::admin
