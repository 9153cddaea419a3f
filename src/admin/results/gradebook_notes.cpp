/*
 * Gathers remarks about students while result records are read, and later writes them as text into
 * the rows of a gradebook. The constructor goes through the class list's own names; Add then files
 * each record under the one roster student it matches, or else under its folded group and surname.
 * Attach comes last, finds the owner of a row by those same two kinds of key, and has Notes word
 * what was gathered.
 */
#include "admin/results/gradebook_notes.h"

#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

std::string StudentText(const RosterStudent& s) {
  return VisibleText(FullName(s)) + " " + VisibleText(s.Group());
}

}  // namespace

// The class list is looked through before the records, so a mixed spelling found in both is
// reported at its class list line, and a student without records can still get a note.
GradebookNotes::GradebookNotes(const Roster& roster) : roster_(roster), nearStudents_(roster) {
  for (std::size_t k = 0; k < roster.students.size(); ++k) {
    const RosterStudent& s = roster.students[k];
    Owner& owner = students_[k];
    Look(owner, s.surname, false, kClassList, s.line);
    for (const auto& g : s.groups) Look(owner, g, true, kClassList, s.line);
  }
}

void GradebookNotes::Look(Owner& owner, const std::string& text, bool isGroup, std::size_t file,
                          int line) {
  // The verdict on a text is kept even when nothing was found, so a surname repeated over many
  // records is analysed once.
  auto [known, added] = mixtures_.try_emplace(text);
  if (added) known->second = ScriptMixture(text);
  if (known->second.letters.empty()) return;
  for (Mixture& m : owner.mixtures) {
    if (m.text == text && m.isGroup == isGroup) {
      ++m.count;
      return;
    }
  }
  owner.mixtures.push_back({text, isGroup, known->second, file, line, 1});
}

void GradebookNotes::Add(const ResultEntry& e, std::size_t file) {
  const auto matches = RosterMatches(roster_, e.surname, e.group);
  Owner* owner = nullptr;
  if (matches.size() == 1) {
    owner = &students_[matches[0]];
  } else {
    // Group first, then surname: Attach builds its key in the same order, and would find nothing
    // if the two differed. The flag added is true for the first such record, so the search for
    // near names is not repeated.
    auto [at, added] = typed_.try_emplace({FoldedName(e.group), FoldedName(e.surname)});
    owner = &at->second;
    // One line for a student typed alike, as the gradebook gives one row.
    if (added && matches.empty()) {
      std::vector<std::string> likely;
      for (std::size_t k : nearStudents_.Likely(e.surname, e.group)) {
        likely.push_back(StudentText(roster_.students[k]));
      }
      if (!likely.empty()) {
        owner->firstNotes.push_back(Fill(Tr("did you mean {1}?"), {Joined(likely, Tr(" or "))}));
      }
    } else if (added) {
      std::vector<std::string> who;
      for (std::size_t k : matches) {
        const RosterStudent& s = roster_.students[k];
        who.push_back(
            Fill(Tr("{1} (line {2})"), {VisibleText(FullName(s)), std::to_string(s.line)}));
      }
      owner->firstNotes.push_back(Fill(Tr("the class list has {1}"), {Joined(who, ", ")}));
    }
  }
  Look(*owner, e.group, true, file, e.line);
  Look(*owner, e.surname, false, file, e.line);
  // Results stay in reading order within a test, and Notes lists them so.
  owner->attempts[e.test].push_back({e.mark, IsoDate(e), file, e.line});
}

std::vector<std::string> GradebookNotes::Notes(const Owner& owner,
                                               const std::vector<std::string>& files,
                                               char point) const {
  // kClassList is the largest size_t and no index into files, so it has to be told apart before
  // files is indexed. Other values must be places in the same list of files that Add was given.
  const auto place = [&](std::size_t file, int line) {
    std::string text = file == kClassList ? roster_.file : files[file];
    text.append(":").append(std::to_string(line));
    return text;
  };
  std::vector<std::string> notes = owner.firstNotes;
  for (const Mixture& m : owner.mixtures) {
    const char* pattern =
        m.isGroup ? (m.mixed.latinAmongCyrillic
                         ? TrLater("{1}: the group {2} has Latin {3} among Cyrillic letters")
                         : TrLater("{1}: the group {2} has Cyrillic {3} among Latin letters"))
                  : (m.mixed.latinAmongCyrillic
                         ? TrLater("{1}: the surname {2} has Latin {3} among Cyrillic letters")
                         : TrLater("{1}: the surname {2} has Cyrillic {3} among Latin letters"));
    std::string note = Fill(
        Tr(pattern), {place(m.file, m.line), VisibleText(m.text), VisibleText(m.mixed.letters)});
    if (m.count > 1) {
      note.append(" ").append(
          Fill(TrN("({1} time)", "({1} times)", m.count), {std::to_string(m.count)}));
    }
    notes.push_back(std::move(note));
  }
  for (const auto& [test, attempts] : owner.attempts) {
    // A single result on a test is the ordinary case and gets no note.
    if (attempts.size() < 2) continue;
    std::vector<std::string> each;
    for (const Attempt& a : attempts) {
      each.push_back(Fill(Tr("{1} on {2} ({3})"),
                          {DecimalText(a.mark, point), a.date, place(a.file, a.line)}));
    }
    notes.push_back(
        Fill(TrN("test {1}: {2} result: {3}", "test {1}: {2} results: {3}", attempts.size()),
             {std::to_string(test), std::to_string(attempts.size()), Joined(each, "; ")}));
  }
  return notes;
}

// Assigning replaces the notes a row had. A row of book.rows without a roster place is passed
// over, and a row without an owner here is left as it is.
void GradebookNotes::Attach(Gradebook& book, const std::vector<std::string>& files,
                            char point) const {
  for (GradebookRow& row : book.rows) {
    if (!row.student) continue;
    if (const auto found = students_.find(*row.student); found != students_.end()) {
      row.notes = Notes(found->second, files, point);
    }
  }
  for (GradebookRow& row : book.notListed) {
    const auto found = typed_.find({FoldedName(row.group), FoldedName(row.surname)});
    if (found != typed_.end()) row.notes = Notes(found->second, files, point);
  }
}

}  // namespace exam::admin
