// The table every school keeps: students down, tests across, one mark in
// each cell by the attempt chosen. With a class list its students in its
// order, group by group; without one a row for each surname and group as
// typed (folded). Records that match nobody on the list get rows of their
// own, never dropped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "admin/results/record_reader.h"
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
  std::map<int, float> marks;  // by test; a test without a result has none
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

// The entries are in reading order, which decides "last" and "first"
// between results of one day.
Gradebook MakeGradebook(const std::vector<ResultEntry>& entries, const Roster* roster,
                        const GradebookRequest& request);

}  // namespace exam::admin
