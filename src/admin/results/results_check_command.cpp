#include "admin/results/results_check_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "admin/core/command_options.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/name_folding.h"
#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/journal_files.h"
#include "admin/journal/result_files.h"
#include "admin/results/near_names.h"
#include "admin/results/record_table.h"
#include "admin/results/roster.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

std::string NameAndGroup(std::string_view surname, std::string_view group) {
  return VisibleText(surname) + " " + VisibleText(group);
}

// "ИВАНВО ИС-21, test 3: 4.5 on 2026-09-01".
std::string RecordText(const ResultEntry& e, char point) {
  return Fill(Tr("{1}, test {2}: {3} on {4}"),
              {NameAndGroup(e.surname, e.group), std::to_string(e.test), DecimalText(e.mark, point),
               IsoDate(e)});
}

std::string StudentText(const RosterStudent& s) {
  return VisibleText(FullName(s)) + " " + VisibleText(s.Group());
}

// A record and a journal line of one finished test share this.
std::string TestKey(std::string_view surname, std::string_view group, int test,
                    std::string_view date, double mark) {
  char rounded[48];
  std::snprintf(rounded, sizeof rounded, "%.3f", mark);
  return FoldedName(surname) + '\x1F' + FoldedName(group) + '\x1F' + std::to_string(test) + '\x1F' +
         std::string(date) + '\x1F' + rounded;
}

// Letters of the other script in a name, said once for each spelling.
class MixtureFinder {
 public:
  void Look(std::string_view text, bool isGroup, const std::string& place) {
    const MixedScripts mixed = ScriptMixture(text);
    if (mixed.letters.empty()) return;
    auto [at, added] = seen_.try_emplace(std::string(text), order_.size());
    if (added) order_.push_back({std::string(text), isGroup, place, mixed, 0});
    ++order_[at->second].count;
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& f : order_) {
      const char* pattern =
          f.isGroup ? (f.mixed.latinAmongCyrillic
                           ? TrLater("{1}: the group {2} has Latin {3} among Cyrillic letters")
                           : TrLater("{1}: the group {2} has Cyrillic {3} among Latin letters"))
                    : (f.mixed.latinAmongCyrillic
                           ? TrLater("{1}: the surname {2} has Latin {3} among Cyrillic letters")
                           : TrLater("{1}: the surname {2} has Cyrillic {3} among Latin letters"));
      std::string line =
          Fill(Tr(pattern), {f.place, VisibleText(f.text), VisibleText(f.mixed.letters)});
      if (f.count > 1) {
        line += " " + Fill(TrN("({1} time)", "({1} times)", f.count), {std::to_string(f.count)});
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

 private:
  struct Found {
    std::string text;
    bool isGroup;
    std::string place;
    MixedScripts mixed;
    unsigned long count;
  };
  std::map<std::string, std::size_t> seen_;
  std::vector<Found> order_;
};

// Records held against the class list: those of nobody on it (with the
// one likely meant), those of more than one student on it, and afterwards
// the students without a result for a test their group took.
class ClassListFinder {
 public:
  ClassListFinder(const Roster& roster, char point)
      : roster_(roster), nearStudents_(roster), point_(point) {}

  // The record's student, when the list has exactly one for it.
  std::optional<std::size_t> Look(const ResultEntry& e, const std::string& place) {
    const auto matches = RosterMatches(roster_, e.surname, e.group);
    if (matches.size() == 1) {
      taken_.insert({matches[0], e.test});
      takenInGroup_[FoldedName(e.group)].insert(e.test);
      return matches[0];
    }
    if (matches.empty()) {
      std::vector<std::string> likely;
      for (std::size_t k : nearStudents_.Likely(e.surname, e.group)) {
        likely.push_back(StudentText(roster_.students[k]));
      }
      std::string line = place + ": " + RecordText(e, point_);
      if (!likely.empty()) {
        line += "; " + Fill(Tr("did you mean {1}?"), {Joined(likely, Tr(" or "))});
      }
      notListed_.push_back(std::move(line));
    } else {
      std::vector<std::string> who;
      for (std::size_t k : matches) {
        const RosterStudent& s = roster_.students[k];
        who.push_back(
            Fill(Tr("{1} (line {2})"), {VisibleText(FullName(s)), std::to_string(s.line)}));
      }
      ambiguous_.push_back(place + ": " + RecordText(e, point_) + "; " +
                           Fill(Tr("the class list has {1}"), {Joined(who, ", ")}));
    }
    return std::nullopt;
  }

  std::vector<std::string>& NotListed() { return notListed_; }
  std::vector<std::string>& Ambiguous() { return ambiguous_; }

  // The students of the group asked about (all without one) who have no
  // result for the test asked about, or for a test their group took.
  std::vector<std::string> Missing(const std::optional<int>& test,
                                   const std::optional<std::string>& groupKey) const {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < roster_.students.size(); ++k) {
      const RosterStudent& s = roster_.students[k];
      if (groupKey && !InGroup(s, *groupKey)) continue;
      std::set<int> tests;
      if (test) {
        tests.insert(*test);
      } else {
        for (const auto& g : s.groupKeys) {
          if (const auto found = takenInGroup_.find(g); found != takenInGroup_.end()) {
            tests.insert(found->second.begin(), found->second.end());
          }
        }
      }
      for (int t : tests) {
        if (taken_.contains({k, t})) continue;
        lines.push_back(
            Fill(Tr("{1}:{2}: {3} has no result for test {4}"),
                 {roster_.file, std::to_string(s.line), StudentText(s), std::to_string(t)}));
      }
    }
    return lines;
  }

 private:
  const Roster& roster_;
  // The students a record not on the list was likely meant for, found
  // without comparing it with everyone.
  NearNames nearStudents_;
  char point_;
  std::vector<std::string> notListed_, ambiguous_;
  std::map<std::string, std::set<int>> takenInGroup_;  // by the list's students, per group key
  std::set<std::pair<std::size_t, int>> taken_;        // the list's student, test
};

// Without a class list: surnames of one group so nearly alike that one
// student may have typed one name two ways.
class NearNameFinder {
 public:
  void Look(const ResultEntry& e, std::size_t record) {
    const std::string g = FoldedName(e.group);
    auto& surnames = surnamesInGroup_[g];
    if (surnames.empty()) groupOrder_.push_back(g);
    surnames.try_emplace(FoldedName(e.surname), record);
  }

  std::vector<std::string> Lines(const ResultFiles& files) const {
    std::vector<std::string> lines;
    for (const auto& g : groupOrder_) {
      const auto& surnames = surnamesInGroup_.at(g);
      for (auto a = surnames.begin(); a != surnames.end(); ++a) {
        for (auto b = std::next(a); b != surnames.end(); ++b) {
          if (!NearlyTheSameName(a->first, b->first)) continue;
          const std::size_t first = std::min(a->second, b->second);
          const std::size_t second = std::max(a->second, b->second);
          const ResultEntry& x = files.entries[first];
          const ResultEntry& y = files.entries[second];
          lines.push_back(
              Fill(Tr("{1}, {2}: {3} and {4} in {5}: one student typed two ways?"),
                   {RecordPlace(files, first), RecordPlace(files, second), VisibleText(x.surname),
                    VisibleText(y.surname), VisibleText(x.group)}));
        }
      }
    }
    return lines;
  }

 private:
  // Per group key, each surname key with its first record.
  std::map<std::string, std::map<std::string, std::size_t>> surnamesInGroup_;
  std::vector<std::string> groupOrder_;
};

// More than one result of one student on one test. Kept small: a term's
// records may be of a hundred thousand names.
class RetakeFinder {
 public:
  // A record of owner (a student of the list, or a folded surname and
  // group); student is its place on the list, if any.
  void Look(std::string owner, std::optional<std::size_t> student, int test, std::size_t record) {
    const auto [at, added] =
        ownerIndex_.try_emplace(std::move(owner), static_cast<std::uint32_t>(owners_.size()));
    if (added) {
      owners_.push_back(Owner{static_cast<std::uint32_t>(record),
                              student ? static_cast<std::int32_t>(*student) : -1});
    }
    attempts_.push_back(Attempt{at->second, test, static_cast<std::uint32_t>(record)});
  }

  // Owner by owner in the order first seen, test by test, each test's
  // records in the order read.
  std::vector<std::string> Lines(const ResultFiles& files, const std::optional<Roster>& roster,
                                 char point) {
    std::stable_sort(attempts_.begin(), attempts_.end(), [](const Attempt& a, const Attempt& b) {
      return std::tie(a.owner, a.test) < std::tie(b.owner, b.test);
    });
    std::vector<std::string> lines;
    for (std::size_t from = 0, to = 0; from < attempts_.size(); from = to) {
      const Attempt& one = attempts_[from];
      for (to = from; to < attempts_.size() && attempts_[to].owner == one.owner &&
                      attempts_[to].test == one.test;
           ++to) {
      }
      const std::size_t count = to - from;
      if (count < 2) continue;
      std::vector<std::string> each;
      for (std::size_t k = from; k < to; ++k) {
        const std::size_t i = attempts_[k].record;
        const ResultEntry& e = files.entries[i];
        each.push_back(Fill(Tr("{1} on {2} ({3})"),
                            {DecimalText(e.mark, point), IsoDate(e), RecordPlace(files, i)}));
      }
      const Owner& owner = owners_[one.owner];
      const ResultEntry& first = files.entries[owner.first];
      lines.push_back(
          Fill(TrN("{1}, test {2}: {3} result: {4}", "{1}, test {2}: {3} results: {4}", count),
               {owner.student >= 0 ? StudentText(roster->students[owner.student])
                                   : NameAndGroup(first.surname, first.group),
                std::to_string(one.test), std::to_string(count), Joined(each, "; ")}));
    }
    return lines;
  }

 private:
  struct Owner {
    std::uint32_t first = 0;    // the first record, which names a student not on the list
    std::int32_t student = -1;  // on the list; -1 for none
  };
  struct Attempt {
    std::uint32_t owner;
    int test;
    std::uint32_t record;
  };
  std::unordered_map<std::string, std::uint32_t> ownerIndex_;
  std::vector<Owner> owners_;
  std::vector<Attempt> attempts_;  // in the order read
};

// Records and journal lines of one finished test that lack each other.
class JournalMatchFinder {
 public:
  void Look(const ResultEntry& e, std::size_t record) {
    records_[TestKey(e.surname, e.group, e.test, IsoDate(e), e.mark)].push_back(record);
    order_.push_back(record);
  }

  // The lines of the journal, named as journalName, that no record is for;
  // each record that is for a line is taken by it.
  std::vector<std::string> LinesWithoutRecord(
      const JournalLog& journal, const std::string& journalName,
      const std::function<bool(std::string_view, int)>& selected, char point) {
    std::vector<std::string> lines;
    for (const auto& l : journal.entries) {
      const JournalEntry& j = l.entry;
      if (!selected(j.group, j.test)) continue;
      // An attempt abandoned unfinished has no record to miss.
      if (j.record == RecordState::Abandoned) continue;
      const std::string date = j.time.substr(0, 10);
      auto& same = records_[TestKey(j.surname, j.group, j.test, date, j.mark)];
      // A mark the station could not write has no record to take, not even
      // one of the same student, test, day and mark.
      if (!same.empty() && j.record != RecordState::NotWritten) {
        same.pop_front();
        continue;
      }
      std::string line =
          Fill(Tr("{1}:{2}: {3}, test {4}: {5} at {6}"),
               {journalName, std::to_string(l.line), NameAndGroup(j.surname, j.group),
                std::to_string(j.test), DecimalText(j.mark, point), VisibleText(j.time)});
      if (j.record == RecordState::NotWritten) {
        line += "; " + std::string(Tr("the station could not write it to student.rez"));
      } else if (j.record == RecordState::Unconfirmed) {
        line += "; " + std::string(Tr("the disk did not confirm its record"));
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // The records no journal line took, after LinesWithoutRecord.
  std::vector<std::string> RecordsWithoutLine(const ResultFiles& files, char point) const {
    std::set<std::size_t> left;
    for (const auto& [key, rest] : records_) left.insert(rest.begin(), rest.end());
    std::vector<std::string> lines;
    for (std::size_t i : order_) {
      if (left.contains(i))
        lines.push_back(RecordPlace(files, i) + ": " + RecordText(files.entries[i], point));
    }
    return lines;
  }

 private:
  std::map<std::string, std::deque<std::size_t>> records_;
  std::vector<std::size_t> order_;
};

// The journal's attempts a seat interrupted: those abandoned unfinished,
// and those resumed after a supervisor's code.
std::vector<std::string> InterruptedAttempts(
    const JournalLog& journal, const std::string& journalName,
    const std::function<bool(std::string_view, int)>& selected) {
  std::vector<std::string> lines;
  for (const auto& l : journal.entries) {
    const JournalEntry& j = l.entry;
    if (!selected(j.group, j.test)) continue;
    const std::string where = Fill(Tr("{1}:{2}: {3}, test {4}"),
                                   {journalName, std::to_string(l.line),
                                    NameAndGroup(j.surname, j.group), std::to_string(j.test)});
    if (j.record == RecordState::Abandoned) {
      lines.push_back(
          where + ": " +
          Fill(TrN("abandoned after {1} answer at {2}", "abandoned after {1} answers at {2}",
                   static_cast<unsigned long>(j.questions.size())),
               {std::to_string(j.questions.size()), VisibleText(j.time)}));
    } else if (!j.resumed.empty()) {
      lines.push_back(
          where + ": " +
          Fill(TrN("resumed {1} time, finished at {2}", "resumed {1} times, finished at {2}",
                   static_cast<unsigned long>(j.resumed.size())),
               {std::to_string(j.resumed.size()), VisibleText(j.time)}));
    }
  }
  return lines;
}

}  // namespace

int RunResultsCheck(const ResultsCheckRequest& request, std::ostream& out, std::ostream& err) {
  // Marks as the locale writes numbers, as in every table on the terminal.
  const char point = LocaleDecimalPoint();
  ResultFiles files;
  if (const int status = ReadResultFiles(request.results, files, err); status != kExitSuccess) {
    return status;
  }
  std::optional<Roster> roster;
  if (const int status = LoadRoster(request.roster, roster, err); status != kExitSuccess) {
    return status;
  }
  // The students a record not on the list was likely meant for, found
  // without comparing it with everyone.
  std::optional<JournalLog> journal;
  if (request.journal) {
    journal = ReadJournalFile(*request.journal, err);
    if (!journal) return kExitFileFailed;
  }
  const std::optional<std::string> groupKey =
      request.group ? std::optional<std::string>(FoldedName(*request.group)) : std::nullopt;
  const auto selected = [&](std::string_view group, int test) {
    return (!request.test || test == *request.test) &&
           (!groupKey || FoldedName(group) == *groupKey);
  };

  std::optional<ClassListFinder> classList;
  if (roster) classList.emplace(*roster, point);
  NearNameFinder nearNames;
  RetakeFinder retakes;
  MixtureFinder mixtures;
  JournalMatchFinder journalMatch;
  for (std::size_t i = 0; i < files.entries.size(); ++i) {
    const ResultEntry& e = files.entries[i];
    if (!selected(e.group, e.test)) continue;
    const std::string place = RecordPlace(files, i);
    mixtures.Look(e.group, true, place);
    mixtures.Look(e.surname, false, place);
    // Whose the record is: a student of the list ("#3"), or a folded
    // surname and group.
    std::string owner = FoldedName(e.surname) + '\x1F' + FoldedName(e.group);
    std::optional<std::size_t> student;
    if (classList) {
      student = classList->Look(e, place);
      if (student) owner = "#" + std::to_string(*student);
    } else {
      nearNames.Look(e, i);
    }
    retakes.Look(std::move(owner), student, e.test, i);
    if (journal) journalMatch.Look(e, i);
  }
  if (roster) {
    for (const RosterStudent& s : roster->students) {
      mixtures.Look(s.surname, false, roster->file + ":" + std::to_string(s.line));
      for (const auto& g : s.groups) {
        mixtures.Look(g, true, roster->file + ":" + std::to_string(s.line));
      }
    }
  }

  // One kind of finding: its heading and its lines, in the order found.
  struct Section {
    const char* title;
    std::vector<std::string> lines;
  };
  std::vector<std::string> withoutRecord, withoutLine, interrupted;
  if (journal) {
    withoutRecord = journalMatch.LinesWithoutRecord(*journal, *request.journal, selected, point);
    withoutLine = journalMatch.RecordsWithoutLine(files, point);
    interrupted = InterruptedAttempts(*journal, *request.journal, selected);
  }
  const Section sections[] = {
      {TrLater("Not on the class list"),
       classList ? classList->NotListed() : std::vector<std::string>{}},
      {TrLater("On the class list more than once"),
       classList ? classList->Ambiguous() : std::vector<std::string>{}},
      {TrLater("Letters of another script"), mixtures.Lines()},
      {TrLater("Surnames nearly alike in one group"), nearNames.Lines(files)},
      {TrLater("More than one result on one test"), retakes.Lines(files, roster, point)},
      {TrLater("No result yet"),
       classList ? classList->Missing(request.test, groupKey) : std::vector<std::string>{}},
      {TrLater("Records without their journal line"), std::move(withoutLine)},
      {TrLater("Journal lines without their record"), std::move(withoutRecord)},
      {TrLater("Attempts interrupted (abandoned or resumed)"), std::move(interrupted)},
  };
  std::size_t findings = 0;
  for (const Section& s : sections) {
    if (s.lines.empty()) continue;
    if (findings > 0) out << "\n";
    out << Tr(s.title) << ":\n";
    for (const auto& line : s.lines) out << "  " << line << "\n";
    findings += s.lines.size();
  }
  if (findings == 0) {
    out << Tr("Nothing to look at.") << "\n";
    return kExitSuccess;
  }
  return kExitRefused;
}

void AddResultsCheckCommand(CLI::App& results, int& status) {
  struct Options {
    ResultsCheckRequest request;
    SelectionOptions selection;
  };
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      results, "check",
      TrLater("What in the results needs a look: records of students not on the class list (with "
              "the one likely meant), groups typed with letters of another script, more than one "
              "result on a test, who has no result for a test others took, and with the journal "
              "the records and journal lines without each other. Exit status 1 when there is "
              "something to look at."));
  AddResultFilesArgument(command, options->request.results);
  AddRosterOption(command, options->request.roster, kRosterHelp);
  command.add_option("--journal", options->request.journal, Tr("Answer journal (answers.jsonl)"))
      ->type_name("FILE");
  AddSelectionOptions(command, options->selection);
  command.callback([options, &status] {
    ResultsCheckRequest request = options->request;
    request.test = options->selection.Test();
    request.group = options->selection.Group();
    status = RunResultsCheck(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
