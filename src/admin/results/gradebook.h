// The table every school keeps: students down, tests across, one mark in
// each cell by the attempt chosen. With a class list its students in its
// order, group by group; without one a row for each surname and group as
// typed (folded). Records that match nobody on the list get rows of their
// own, never dropped.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "admin/core/columns.h"
#include "admin/journal/record_reader.h"
#include "admin/results/roster.h"

namespace exam::admin {

// Which of several results on one test counts: the highest mark (as
// Moodle's "highest grade"), the one taken last, or the first.
enum class Attempt { Best, Last, First };

struct GradebookRow {
  std::string surname;
  std::string firstName;
  std::string group;
  std::string identity;
  std::map<int, float> marks;          // by test; a test without a result has none
  std::optional<std::size_t> student;  // its place among the roster's students
  std::vector<std::string> notes;      // what results check finds about it, for the report
};

struct Gradebook {
  bool fromRoster = false;
  bool hasFirstName = false;
  std::string identityTitle;            // the roster's identity column; empty without
  std::vector<int> tests;               // the columns, in order
  std::vector<GradebookRow> rows;       // the roster's students, or one per student typed
  std::vector<GradebookRow> notListed;  // records of students not on the roster (or ambiguous)
};

struct GradebookRequest {
  Attempt attempt = Attempt::Best;
  std::optional<int> test;           // the only column, even when nobody took it
  std::optional<std::string> group;  // folded as names are
};

// The gradebook made as the records are read: it keeps a row for each
// student and the result chosen for each test, never the records. Records
// come in reading order, which decides "last" and "first" between results
// of one day. The roster, when given, outlives the builder.
class GradebookBuilder {
 public:
  GradebookBuilder(const Roster* roster, const GradebookRequest& request);
  void Add(const ResultEntry& e);
  Gradebook Finish();

 private:
  // The result held for a row's test: what Replaces compares.
  struct Held {
    float mark = 0;
    std::tuple<int, int, int> day;
  };
  using Chosen = std::map<std::size_t, std::map<int, Held>>;
  // Rows for students as typed, one per folded surname and group.
  struct TypedRows {
    std::vector<GradebookRow> rows;
    Chosen chosen;
    std::map<std::pair<std::string, std::string>, std::size_t> index;
    void Add(const ResultEntry& e, Attempt attempt);
    std::vector<GradebookRow> Sorted();
  };
  static void Choose(Chosen& chosen, std::size_t row, const ResultEntry& e, Attempt attempt);
  static void FillMarks(std::vector<GradebookRow>& rows, const Chosen& chosen);

  const Roster* roster_;
  GradebookRequest request_;
  std::optional<std::string> groupKey_;
  Gradebook book_;
  std::set<int> tests_;
  TypedRows typed_, notListed_;
  Chosen chosen_;
  std::map<std::size_t, std::size_t> rowOf_;  // a roster student's row, in the book's order
};

// Where a gradebook is drawn, which decides some of its columns: the
// terminal (names, group, tests), a sheet (CSV or workbook: the class
// list's identity column too), and the report page's tables, one per
// group of the list (no group column) and one of the students not on it
// (their groups as typed, no first names), each with what results check
// finds about a student when it finds anything about anyone.
enum class GradebookOutput { Terminal, Sheet, Page, PageNotListed };

// The titles in the output's language.
struct GradebookWords {
  std::string surname, firstName, group;
  std::function<std::string(int test)> test;
  std::string notes{};  // the page's only
};

// The gradebook's columns for an output: its names, then a mark for each
// test. Declared here once for every output.
std::vector<Column> GradebookColumns(const Gradebook& book, GradebookOutput output,
                                     const GradebookWords& words);

// A row's cells for those columns: the names (control characters shown,
// never obeyed), then the marks; a test without a result is a blank cell.
class GradebookCells {
 public:
  GradebookCells(const Gradebook& book, GradebookOutput output, const GradebookRow& row);
  GradebookCells(const GradebookCells&) = delete;
  GradebookCells& operator=(const GradebookCells&) = delete;
  std::span<const Cell> Cells() const { return cells_; }

 private:
  std::vector<std::string> texts_;
  std::vector<Cell> cells_;
};

}  // namespace exam::admin
