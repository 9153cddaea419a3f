// Reads "student.rez", the results file the station appends to: one record
// per finished test, fields in fixed columns (surname 1, group 22, mark 33,
// test 40, date 50). A record whose mark field runs past column 39 goes on
// over a second line that begins with 39 spaces.
#pragma once

#include <string>
#include <vector>

namespace exam::admin {

struct ResultEntry {
  std::string surname;  // UTF-8, without the spaces that pad its column
  std::string group;    // UTF-8, likewise
  float mark = 0;
  int test = 0;
  int year = 0, month = 0, day = 0;
  int line = 0;  // where the record begins
};

struct DamagedLine {
  int line = 0;
  std::string reason;  // UTF-8
};

struct ResultsLog {
  std::vector<ResultEntry> entries;  // in the order of the file
  std::vector<DamagedLine> damaged;  // lines that are not (part of) a record, skipped
};

// Reads the file's lines with the station's own rules (CR LF, the end at
// the first Ctrl-Z). Blank lines are passed over quietly.
ResultsLog ReadResults(std::string bytes);

}  // namespace exam::admin
