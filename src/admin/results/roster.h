// The class list a teacher already has, read from CSV: Moodle's participants
// download (commas, quotes) or a school's own list saved from a spreadsheet
// (semicolons), with its columns found by their names in English or
// Russian. Records are held against it by surname and group, folded.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "admin/core/diagnostics.h"

namespace exam::admin {

struct RosterStudent {
  std::string surname;                 // UTF-8, as the list writes it
  std::string firstName;               // empty without the column
  std::vector<std::string> groups;     // a cell "ИС-21, Лаб 2" lists two
  std::string identity;                // e-mail or ID number; empty without the column
  int line = 0;                        // where its row begins
  std::string surnameKey;              // FoldedName(surname)
  std::vector<std::string> groupKeys;  // FoldedName of each group
  // The first group, the one the student is listed under.
  const std::string& Group() const { return groups.front(); }
};

struct Roster {
  std::string file;           // its name in messages
  std::string identityTitle;  // the identity column's header as the file has it; empty without
  bool hasFirstName = false;
  std::vector<RosterStudent> students;  // in the order of the file
  // Students by surname key and group key.
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> index;
};

// The roster in bytes (UTF-8, with or without a byte-order mark). A file
// without a surname or a group column, one in another encoding, or one
// without a student is refused with an error; a row without a surname or
// group, and a row that repeats another, get a warning and are skipped;
// two students with one surname in one group get a warning too.
std::optional<Roster> ParseRoster(std::string_view bytes, const std::string& fileName,
                                  Diagnostics& diagnostics);

// Reads and parses the class list a command was given, if any ("-":
// standard input), printing the messages about it on err. Returns the exit
// status: success without a path too, an error when the file cannot be read
// or the list is refused (roster then stays empty).
int LoadRoster(const std::optional<std::string>& path, std::optional<Roster>& roster,
               std::ostream& err);

// Who on the roster a record of the surname and group belongs to: no one,
// one student, or several (ambiguous, never guessed).
std::vector<std::size_t> RosterMatches(const Roster& roster, std::string_view surname,
                                       std::string_view group);

// The students a record that matches nobody was likely meant for: those
// nearest by surname and group, when near enough to be a typing mistake.
std::vector<std::size_t> LikelyStudents(const Roster& roster, std::string_view surname,
                                        std::string_view group);

// The same among the given students only (their places in the roster, in
// ascending order), for the folded keys of the record's surname and group:
// what an index that found the students near by surname (near_names.h)
// hands on.
std::vector<std::size_t> LikelyStudentsAmong(const Roster& roster,
                                             const std::vector<std::size_t>& candidates,
                                             std::string_view surnameKey,
                                             std::string_view groupKey);

// Whether the student is in the group (folded).
bool InGroup(const RosterStudent& student, std::string_view groupKey);

// "Иванов Пётр" (with the first name when the list has one).
std::string FullName(const RosterStudent& student);

}  // namespace exam::admin
