// `examctl results check`: what in the results needs a teacher's look, held
// against the class list when there is one: records of students not on it
// (with the one likely meant), groups typed with letters of another script,
// retakes, who has not taken a test, and with the journal the records and
// journal lines that lack each other (a line the station marked "not
// written" says so).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct ResultsCheckRequest {
  std::vector<std::string> results = {"student.rez"};
  std::optional<std::string> roster;
  std::optional<std::string> journal;
  std::optional<int> test;
  std::optional<std::string> group;  // folded as names are (case, look-alike letters)
};

// The findings on out, one a line under a heading for each kind. Exit
// status 0 when there is nothing to look at, 1 otherwise, 2 when a file
// cannot be read.
int RunResultsCheck(const ResultsCheckRequest& request, std::ostream& out, std::ostream& err);

// The command and its options, under results; the exit status goes to status.
void AddResultsCheckCommand(CLI::App& results, int& status);

}  // namespace exam::admin
