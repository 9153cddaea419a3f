// A school's files for measuring examctl: an answer journal and the results
// file of the same finished tests, shaped as the stations write them (the
// records' own formatting), over the demo banks, made from a fixed seed so
// that every run measures the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace exam::bench {

struct SchoolShape {
  long lines = 1000;     // finished tests: journal lines and results records alike
  int groups = 40;       // study groups, 25 students each
  double retakes = 0.1;  // the share of tests taken again by the same student
  double timeouts = 0.06;
  double esc = 0.03;
  std::uint64_t seed = 1;
};

// Writes answers.jsonl and student.rez into directory, with copies of the
// banks workN.dan from banks (the journal's lines name their digests, so
// examctl finds their texts beside the journal). Returns false with the
// reason in error.
bool WriteSchoolFiles(const SchoolShape& shape, const std::filesystem::path& banks,
                      const std::filesystem::path& directory, std::string& error);

// A class list against a term of records, for results check --roster.
struct RosterShape {
  long records = 100000;
  int students = 5000;     // on the list, 25 to a group
  double slipped = 0.1;    // the share of records by a student, typed with one or two slips
  double listed = 0.1;     // ... by a student, typed right
  std::uint64_t seed = 1;  // the rest are by students not on the list
};

// Writes class.csv (surname, first name and group, as a school keeps it)
// and student.rez (the records, as the stations write them) into
// directory. Returns false with the reason in error.
bool WriteRosterFiles(const RosterShape& shape, const std::filesystem::path& directory,
                      std::string& error);

}  // namespace exam::bench
