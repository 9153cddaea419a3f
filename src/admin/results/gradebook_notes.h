// What results check finds about the students of a gradebook, for the
// report to show beside their names: the student a record not on the
// class list was likely meant for (or the students it could be), letters
// of another script in a name, more than one result on one test.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "admin/core/name_folding.h"
#include "admin/journal/record_reader.h"
#include "admin/results/gradebook.h"
#include "admin/results/near_names.h"
#include "admin/results/roster.h"

namespace exam::admin {

// Gathered record by record, as the gradebook is, beside it. The roster
// outlives it.
class GradebookNotes {
 public:
  explicit GradebookNotes(const Roster& roster);
  // A record, in reading order, with its file's place among the files.
  void Add(const ResultEntry& e, std::size_t file);
  // Each row's notes in its notes, in the words of the catalogue; files
  // are the results files' names as messages give them, marks written
  // with point.
  void Attach(Gradebook& book, const std::vector<std::string>& files, char point) const;

 private:
  static constexpr std::size_t kClassList = static_cast<std::size_t>(-1);
  struct Attempt {
    float mark;
    std::string date;  // ISO
    std::size_t file;
    int line;
  };
  // Letters of another script in one spelling of a name.
  struct Mixture {
    std::string text;
    bool isGroup;
    MixedScripts mixed;
    std::size_t file;  // of the first record; kClassList for the class list
    int line;
    unsigned long count;
  };
  // What is known of one student: a roster student, or a surname and
  // group as typed (folded).
  struct Owner {
    std::vector<std::string> firstNotes;  // did you mean, or who it could be
    std::vector<Mixture> mixtures;
    std::map<int, std::vector<Attempt>> attempts;  // by test
  };
  void Look(Owner& owner, const std::string& text, bool isGroup, std::size_t file, int line);
  std::vector<std::string> Notes(const Owner& owner, const std::vector<std::string>& files,
                                 char point) const;

  const Roster& roster_;
  NearNames nearStudents_;  // for the one a record not on the list was likely meant for
  std::map<std::size_t, Owner> students_;                       // by place on the roster
  std::map<std::pair<std::string, std::string>, Owner> typed_;  // by folded group and surname
  std::unordered_map<std::string, MixedScripts> mixtures_;      // of each text met
};

}  // namespace exam::admin
