/*
 * Turns single results into a table of students by tests, then into columns and cells for output.
 * The constructor lays out a row per listed student, Add keeps one attempt per row and test, and
 * Finish copies the kept marks into the rows and moves the book out, so it comes last and once.
 * Add reads the roster through the pointer, which must stay valid until then. GradebookColumns and
 * GradebookCells ask the same Has helpers, which keeps headings and cells in step.
 */
#include "admin/results/gradebook.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "admin/core/name_folding.h"
#include "admin/core/number_format.h"
#include "admin/core/text_case.h"
#include "admin/core/text_pieces.h"
#include "admin/core/visible_text.h"

namespace exam::admin {
namespace {

std::tuple<int, int, int> DayOf(const ResultEntry& e) { return {e.year, e.month, e.day}; }

}  // namespace

// The first record of a row and test is simply held; a later one replaces mark and day together,
// so the next comparison is with the attempt now held.
void GradebookBuilder::Choose(Chosen& chosen, std::size_t row, const ResultEntry& e,
                              Attempt attempt) {
  auto [held, added] = chosen[row].try_emplace(e.test, Held{e.mark, DayOf(e)});
  if (added) return;
  bool replaces = false;
  switch (attempt) {
    case Attempt::Best:
      replaces = e.mark > held->second.mark;
      break;
    case Attempt::Last:
      // Days carry no time, so ties go by the order of adding: of marks 3 and then 4 on one day,
      // Last keeps 4 and First, with its strict <, keeps 3.
      replaces = DayOf(e) >= held->second.day;
      break;
    case Attempt::First:
      replaces = DayOf(e) < held->second.day;
      break;
  }
  if (replaces) held->second = {e.mark, DayOf(e)};
}

void GradebookBuilder::FillMarks(std::vector<GradebookRow>& rows, const Chosen& chosen) {
  for (const auto& [row, tests] : chosen) {
    for (const auto& [test, held] : tests) rows[row].marks[test] = held.mark;
  }
}

void GradebookBuilder::TypedRows::Add(const ResultEntry& e, Attempt attempt) {
  // Spellings that fold alike share a row, which shows the group and surname as its first record
  // wrote them.
  const auto key = std::make_pair(FoldedName(e.group), FoldedName(e.surname));
  auto [at, added] = index.try_emplace(key, rows.size());
  if (added) rows.push_back({e.surname, {}, e.group, {}, {}, {}, {}});
  Choose(chosen, at->second, e, attempt);
}

std::vector<GradebookRow> GradebookBuilder::TypedRows::Sorted() {
  // Must come before the sort: chosen refers to rows by position, and sorting moves them.
  FillMarks(rows, chosen);
  std::stable_sort(rows.begin(), rows.end(), [](const GradebookRow& a, const GradebookRow& b) {
    return std::make_pair(UpperCaseLetters(a.group), UpperCaseLetters(a.surname)) <
           std::make_pair(UpperCaseLetters(b.group), UpperCaseLetters(b.surname));
  });
  return std::move(rows);
}

GradebookBuilder::GradebookBuilder(const Roster* roster, const GradebookRequest& request)
    : roster_(roster), request_(request) {
  if (request.group) groupKey_ = FoldedName(*request.group);
  // Put in ahead of any record, so the requested test has its column even when nobody took it.
  if (request.test) tests_.insert(*request.test);
  if (roster == nullptr) return;
  book_.fromRoster = true;
  book_.hasFirstName = roster->hasFirstName;
  book_.identityTitle = roster->identityTitle;
  // Group by group, each in the order its first student comes, and the
  // students of a group in the order of the list.
  std::vector<std::string> groupOrder;
  for (const auto& s : roster->students) {
    // Every student needs at least one group key; the first decides where the row stands.
    if (std::find(groupOrder.begin(), groupOrder.end(), s.groupKeys.front()) == groupOrder.end()) {
      groupOrder.push_back(s.groupKeys.front());
    }
  }
  for (const auto& g : groupOrder) {
    for (std::size_t k = 0; k < roster->students.size(); ++k) {
      const RosterStudent& s = roster->students[k];
      if (s.groupKeys.front() != g || (groupKey_ && !InGroup(s, *groupKey_))) continue;
      // Taken before the push, the size is the new row's index. Students filtered out get no
      // entry.
      rowOf_[k] = book_.rows.size();
      book_.rows.push_back({s.surname, s.firstName, s.Group(), s.identity, {}, k, {}});
    }
  }
}

void GradebookBuilder::Add(const ResultEntry& e) {
  if (request_.test && e.test != *request_.test) return;
  if (groupKey_ && FoldedName(e.group) != *groupKey_) return;
  // Only after both filters, so a test taken just by other groups adds no column.
  tests_.insert(e.test);
  if (roster_ == nullptr) {
    typed_.Add(e, request_.attempt);
    return;
  }
  const auto matches = RosterMatches(*roster_, e.surname, e.group);
  // No match, several matches or a student without a row all send the record to notListed_, rather
  // than to a guessed student.
  const auto row = matches.size() == 1 ? rowOf_.find(matches[0]) : rowOf_.end();
  if (row == rowOf_.end()) {
    notListed_.Add(e, request_.attempt);
  } else {
    Choose(chosen_, row->second, e, request_.attempt);
  }
}

Gradebook GradebookBuilder::Finish() {
  book_.tests.assign(tests_.begin(), tests_.end());
  if (roster_ == nullptr) {
    book_.rows = typed_.Sorted();
  } else {
    FillMarks(book_.rows, chosen_);
    book_.notListed = notListed_.Sorted();
  }
  return std::move(book_);
}

namespace {

bool HasFirstName(const Gradebook& book, GradebookOutput output) {
  // Rows made from records alone have an empty first name, so the column would be blank there.
  return book.hasFirstName && output != GradebookOutput::PageNotListed;
}

bool HasGroup(GradebookOutput output) { return output != GradebookOutput::Page; }

bool HasIdentity(const Gradebook& book, GradebookOutput output) {
  return output == GradebookOutput::Sheet && !book.identityTitle.empty();
}

bool HasNotes(const Gradebook& book, GradebookOutput output) {
  if (output != GradebookOutput::Page && output != GradebookOutput::PageNotListed) return false;
  const auto noted = [](const GradebookRow& r) { return !r.notes.empty(); };
  // A note in either list gives the column to both page tables.
  return std::any_of(book.rows.begin(), book.rows.end(), noted) ||
         std::any_of(book.notListed.begin(), book.notListed.end(), noted);
}

}  // namespace

std::vector<Column> GradebookColumns(const Gradebook& book, GradebookOutput output,
                                     const GradebookWords& words) {
  std::vector<Column> columns = {{words.surname, Align::Left, CellKind::Typed}};
  if (HasFirstName(book, output))
    columns.push_back({words.firstName, Align::Left, CellKind::Typed});
  if (HasGroup(output)) columns.push_back({words.group, Align::Left, CellKind::Typed});
  if (HasIdentity(book, output)) {
    columns.push_back({VisibleText(book.identityTitle), Align::Left, CellKind::Typed});
  }
  for (int test : book.tests) columns.push_back({words.test(test), Align::Right, CellKind::Number});
  if (HasNotes(book, output)) columns.push_back({words.notes, Align::Left, CellKind::Lines});
  return columns;
}

GradebookCells::GradebookCells(const Gradebook& book, GradebookOutput output,
                               const GradebookRow& row) {
  const auto name = [](const std::string& text) { return VisibleText(text); };
  texts_.push_back(name(row.surname));
  if (HasFirstName(book, output)) texts_.push_back(name(row.firstName));
  if (HasGroup(output)) texts_.push_back(name(row.group));
  if (HasIdentity(book, output)) texts_.push_back(name(row.identity));
  // Cells before this index are text and have no number. With surname and first name it is 2, so
  // cell 3 takes marks[1], the second test.
  const std::size_t names = texts_.size();
  std::vector<double> marks;
  for (int test : book.tests) {
    const auto mark = row.marks.find(test);
    // A missing mark is an empty text with the number 0; only the text tells it from a real 0.
    texts_.push_back(mark == row.marks.end() ? std::string() : DecimalText(mark->second));
    marks.push_back(mark == row.marks.end() ? 0 : static_cast<double>(mark->second));
  }
  if (HasNotes(book, output)) {
    texts_.push_back(Joined(row.notes, "\n"));
    // Keeps marks as long as the cells after the names, so the index below stays in range.
    marks.push_back(0);
  }
  // The texts are all in place: the cells can point into them.
  for (std::size_t c = 0; c < texts_.size(); ++c) {
    cells_.push_back(Cell{texts_[c], c < names ? 0 : marks[c - names]});
  }
}

}  // namespace exam::admin
