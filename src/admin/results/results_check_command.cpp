#include "admin/results/results_check_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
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

// One kind of finding: its heading and its lines, in the order found.
struct Section {
  const char* title;
  std::vector<std::string> lines;
};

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

std::string Joined(const std::vector<std::string>& texts, std::string_view between) {
  std::string out;
  for (const auto& t : texts) {
    if (!out.empty()) out += between;
    out += t;
  }
  return out;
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
  std::optional<NearNames> nearStudents;
  if (roster) nearStudents.emplace(*roster);
  std::optional<JournalLog> journal;
  if (request.journal) {
    journal = ReadJournalFile(*request.journal, err);
    if (!journal) return kExitFileFailed;
  }
  const std::optional<std::string> groupKey =
      request.group ? std::optional<std::string>(FoldedName(*request.group)) : std::nullopt;
  auto selected = [&](std::string_view group, int test) {
    return (!request.test || test == *request.test) &&
           (!groupKey || FoldedName(group) == *groupKey);
  };

  Section notListed{TrLater("Not on the class list"), {}};
  Section ambiguous{TrLater("On the class list more than once"), {}};
  Section nearNames{TrLater("Surnames nearly alike in one group"), {}};
  Section retakes{TrLater("More than one result on one test"), {}};
  Section missing{TrLater("No result yet"), {}};
  Section withoutLine{TrLater("Records without their journal line"), {}};
  Section withoutRecord{TrLater("Journal lines without their record"), {}};
  MixtureFinder mixtures;

  // Whose each record is: a roster student ("#3"), or a folded surname and
  // group; in the order first seen, each with its records and their tests.
  // Kept small: a term's records may be of a hundred thousand names.
  struct Owner {
    std::uint32_t first = 0;    // the first record, which names a student not on the list
    std::int32_t student = -1;  // on the list; -1 for none
  };
  struct Attempt {
    std::uint32_t owner;
    int test;
    std::uint32_t record;
  };
  std::unordered_map<std::string, std::uint32_t> ownerIndex;
  std::vector<Owner> owners;
  std::vector<Attempt> attempts;                      // in the order read
  std::map<std::string, std::set<int>> takenInGroup;  // by roster students, per group key
  std::set<std::pair<std::size_t, int>> taken;        // roster student, test
  // Without a roster: per group key, each surname key with its first record.
  std::map<std::string, std::map<std::string, std::size_t>> surnamesInGroup;
  std::vector<std::string> groupOrder;

  for (std::size_t i = 0; i < files.entries.size(); ++i) {
    const ResultEntry& e = files.entries[i];
    if (!selected(e.group, e.test)) continue;
    const std::string place = RecordPlace(files, i);
    mixtures.Look(e.group, true, place);
    mixtures.Look(e.surname, false, place);
    std::string owner = FoldedName(e.surname) + '\x1F' + FoldedName(e.group);
    std::int32_t student = -1;
    if (roster) {
      const auto matches = RosterMatches(*roster, e.surname, e.group);
      if (matches.size() == 1) {
        owner = "#" + std::to_string(matches[0]);
        student = static_cast<std::int32_t>(matches[0]);
        taken.insert({matches[0], e.test});
        takenInGroup[FoldedName(e.group)].insert(e.test);
      } else if (matches.empty()) {
        std::vector<std::string> likely;
        for (std::size_t k : nearStudents->Likely(e.surname, e.group)) {
          likely.push_back(StudentText(roster->students[k]));
        }
        std::string line = place + ": " + RecordText(e, point);
        if (!likely.empty()) {
          line += "; " + Fill(Tr("did you mean {1}?"), {Joined(likely, Tr(" or "))});
        }
        notListed.lines.push_back(std::move(line));
      } else {
        std::vector<std::string> who;
        for (std::size_t k : matches) {
          const RosterStudent& s = roster->students[k];
          who.push_back(
              Fill(Tr("{1} (line {2})"), {VisibleText(FullName(s)), std::to_string(s.line)}));
        }
        ambiguous.lines.push_back(place + ": " + RecordText(e, point) + "; " +
                                  Fill(Tr("the class list has {1}"), {Joined(who, ", ")}));
      }
    } else {
      const std::string g = FoldedName(e.group);
      auto& surnames = surnamesInGroup[g];
      if (surnames.empty()) groupOrder.push_back(g);
      surnames.try_emplace(FoldedName(e.surname), i);
    }
    const auto [at, added] =
        ownerIndex.try_emplace(std::move(owner), static_cast<std::uint32_t>(owners.size()));
    if (added) owners.push_back(Owner{static_cast<std::uint32_t>(i), student});
    attempts.push_back(Attempt{at->second, e.test, static_cast<std::uint32_t>(i)});
  }
  if (roster) {
    for (const RosterStudent& s : roster->students) {
      mixtures.Look(s.surname, false, roster->file + ":" + std::to_string(s.line));
      for (const auto& g : s.groups) {
        mixtures.Look(g, true, roster->file + ":" + std::to_string(s.line));
      }
    }
  }

  for (const auto& g : groupOrder) {
    const auto& surnames = surnamesInGroup[g];
    for (auto a = surnames.begin(); a != surnames.end(); ++a) {
      for (auto b = std::next(a); b != surnames.end(); ++b) {
        if (!NearlyTheSameName(a->first, b->first)) continue;
        const ResultEntry& x = files.entries[std::min(a->second, b->second)];
        const ResultEntry& y = files.entries[std::max(a->second, b->second)];
        nearNames.lines.push_back(
            Fill(Tr("{1}, {2}: {3} and {4} in {5}: one student typed two ways?"),
                 {RecordPlace(files, std::min(a->second, b->second)),
                  RecordPlace(files, std::max(a->second, b->second)), VisibleText(x.surname),
                  VisibleText(y.surname), VisibleText(x.group)}));
      }
    }
  }

  // Owner by owner in the order first seen, test by test, each test's
  // records in the order read.
  std::stable_sort(attempts.begin(), attempts.end(), [](const Attempt& a, const Attempt& b) {
    return std::tie(a.owner, a.test) < std::tie(b.owner, b.test);
  });
  for (std::size_t from = 0, to = 0; from < attempts.size(); from = to) {
    const Attempt& one = attempts[from];
    for (to = from;
         to < attempts.size() && attempts[to].owner == one.owner && attempts[to].test == one.test;
         ++to) {
    }
    const std::size_t count = to - from;
    if (count < 2) continue;
    std::vector<std::string> each;
    for (std::size_t k = from; k < to; ++k) {
      const std::size_t i = attempts[k].record;
      const ResultEntry& e = files.entries[i];
      each.push_back(Fill(Tr("{1} on {2} ({3})"),
                          {DecimalText(e.mark, point), IsoDate(e), RecordPlace(files, i)}));
    }
    const Owner& owner = owners[one.owner];
    const ResultEntry& first = files.entries[owner.first];
    retakes.lines.push_back(
        Fill(TrN("{1}, test {2}: {3} result: {4}", "{1}, test {2}: {3} results: {4}", count),
             {owner.student >= 0 ? StudentText(roster->students[owner.student])
                                 : NameAndGroup(first.surname, first.group),
              std::to_string(one.test), std::to_string(count), Joined(each, "; ")}));
  }

  if (roster) {
    for (std::size_t k = 0; k < roster->students.size(); ++k) {
      const RosterStudent& s = roster->students[k];
      if (groupKey && !InGroup(s, *groupKey)) continue;
      // The tests the student's group took, or the one asked about.
      std::set<int> tests;
      if (request.test) {
        tests.insert(*request.test);
      } else {
        for (const auto& g : s.groupKeys) {
          if (const auto found = takenInGroup.find(g); found != takenInGroup.end()) {
            tests.insert(found->second.begin(), found->second.end());
          }
        }
      }
      for (int test : tests) {
        if (taken.contains({k, test})) continue;
        missing.lines.push_back(
            Fill(Tr("{1}:{2}: {3} has no result for test {4}"),
                 {roster->file, std::to_string(s.line), StudentText(s), std::to_string(test)}));
      }
    }
  }

  if (journal) {
    std::map<std::string, std::deque<std::size_t>> records;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < files.entries.size(); ++i) {
      const ResultEntry& e = files.entries[i];
      if (!selected(e.group, e.test)) continue;
      records[TestKey(e.surname, e.group, e.test, IsoDate(e), e.mark)].push_back(i);
      order.push_back(i);
    }
    const std::string journalName = *request.journal;
    for (const auto& l : journal->entries) {
      const JournalEntry& j = l.entry;
      if (!selected(j.group, j.test)) continue;
      const std::string date = j.time.substr(0, 10);
      auto& same = records[TestKey(j.surname, j.group, j.test, date, j.mark)];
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
      withoutRecord.lines.push_back(std::move(line));
    }
    std::set<std::size_t> left;
    for (const auto& [key, rest] : records) left.insert(rest.begin(), rest.end());
    for (std::size_t i : order) {
      if (!left.contains(i)) continue;
      withoutLine.lines.push_back(RecordPlace(files, i) + ": " +
                                  RecordText(files.entries[i], point));
    }
  }

  Section mixed{TrLater("Letters of another script"), mixtures.Lines()};
  std::size_t findings = 0;
  for (const Section* s : {&notListed, &ambiguous, &mixed, &nearNames, &retakes, &missing,
                           &withoutLine, &withoutRecord}) {
    if (s->lines.empty()) continue;
    if (findings > 0) out << "\n";
    out << Tr(s->title) << ":\n";
    for (const auto& line : s->lines) out << "  " << line << "\n";
    findings += s->lines.size();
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
