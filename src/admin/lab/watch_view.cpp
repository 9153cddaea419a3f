/*
 * Turns the seats' states and the day's records into the rows, counts, alarms and not-started list
 * of a WatchView, then words them for display. BuildWatchView first groups the records by student
 * and test, because RowOf needs the last mark of each for a finished seat. Rows are then sorted by
 * name, and counts and alarms are taken from the sorted rows. With a roster, seats and records
 * both tick off students in one shared vector, and whoever stays unticked has not started. The
 * text functions work from finished rows and never go back to the seat state.
 */
#include "admin/lab/watch_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "admin/core/locale_numbers.h"
#include "admin/core/name_folding.h"
#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/results/roster.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

// The separator goes in only once out holds text, so one entry comes back bare and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& texts, std::string_view between) {
  std::string out;
  for (const auto& t : texts) {
    if (!out.empty()) out += between;
    out += t;
  }
  return out;
}

std::string StudentText(const RosterStudent& s) {
  return VisibleText(FullName(s)) + " (" + VisibleText(s.Group()) + ")";
}

// The longest a question of the seat's test can last, and the grace after.
long long StallAfter(const SeatState& state) {
  // Adding 99 before the division rounds a part of a second up. At 100 percent this is 40 + 60 =
  // 100 seconds, at 150 percent 60 + 60 = 120, and at 101 percent 40.4 becomes 41, giving 101.
  return (40LL * state.timePercent + 99) / 100 + kStallGrace;
}

using StudentTest = std::tuple<std::string, std::string, int>;

// Records and seat states must both go through this key. If one side skipped the folding, a
// finished seat could miss its own record and show no mark.
StudentTest KeyOf(std::string_view surname, std::string_view group, int test) {
  return {FoldedName(surname), FoldedName(group), test};
}

// lastMarks: the mark of each student's last record of each test today,
// for the farewell after it, whose state keeps no mark.
WatchRow RowOf(const SeatSight& sight, const std::map<StudentTest, float>& lastMarks,
               long long now) {
  WatchRow row;
  row.address = VisibleText(sight.address);
  row.seat = sight.name.empty() ? row.address : VisibleText(sight.name);
  if (!sight.state) {
    // With no state, the damage text alone tells a damaged file from an absent one. The early
    // return leaves since at -1, which SinceText renders as an empty string.
    row.activity = sight.damage.empty() ? SeatActivity::NoStation : SeatActivity::Damaged;
    row.damage = VisibleText(sight.damage);
    row.needsSupervisor = row.activity == SeatActivity::Damaged;
    return row;
  }
  const SeatState& state = *sight.state;
  // A change stamped later than now, as when two clocks disagree, counts as zero seconds ago
  // rather than as the negative value that means unknown.
  row.since = std::max(0LL, now - state.changed);
  // Names are copied only from stages past identification. HasStudent leaves out the same two
  // stages, so the class list check never judges a name that the row does not show.
  if (state.stage != SeatStage::Menu && state.stage != SeatStage::Identification) {
    row.surname = VisibleText(state.surname);
    row.group = VisibleText(state.group);
  }
  if (state.stage != SeatStage::Menu) row.test = state.test;
  // The position is capped at the number of questions, so a state whose current position has run
  // past the last one still shows the last.
  row.question = std::min(CurrentPosition(state), kTestQuestions);
  row.wrongCodes = state.wrongCodes;
  switch (state.stage) {
    case SeatStage::Menu:
    case SeatStage::Identification:
      // A menu or identification state with no station holding the seat is only what was left
      // behind, so it counts as no station and raises no alarm.
      row.activity = !sight.held                      ? SeatActivity::NoStation
                     : state.stage == SeatStage::Menu ? SeatActivity::Menu
                                                      : SeatActivity::Identification;
      break;
    case SeatStage::Test:
      if (!sight.held) {
        // Closed, hung up or crashed in a test: the next station on the
        // seat waits for a supervisor's code before it goes on.
        row.activity = SeatActivity::Interrupted;
        // This branch comes before the stall check, so a test without a station is interrupted
        // however long ago it last changed.
        row.stationEnded = true;
      } else if (row.since > StallAfter(state)) {
        row.activity = SeatActivity::Stalled;
      } else {
        row.activity = SeatActivity::Question;
        // The state holds the seconds left at its last change, so the time since then is taken
        // off. With 25.4 left and 3 seconds gone, 22.4 rounds up to 23; below zero it stays at 0.
        row.secondsLeft = static_cast<int>(
            std::max(0.0, std::ceil(state.secondsLeft - static_cast<double>(row.since))));
      }
      break;
    case SeatStage::Lock:
      row.activity = SeatActivity::Lock;
      row.mark = static_cast<float>(state.mark);
      row.hasMark = true;
      // A lock stays a lock when its station is gone. Only this flag changes, and ActivityText
      // then adds the missing station to the text.
      row.stationEnded = !sight.held;
      break;
    case SeatStage::Held:
      row.activity = SeatActivity::Interrupted;
      row.abandoned = true;
      row.stationEnded = !sight.held;
      break;
    case SeatStage::End:
      row.activity = SeatActivity::Finished;
      // Without a test or a surname there is nothing to look up, so hasMark stays false and
      // ActivityText says just that the seat ended.
      if (state.test != 0 && !state.surname.empty()) {
        const auto found = lastMarks.find(KeyOf(state.surname, state.group, state.test));
        row.hasMark = found != lastMarks.end();
        if (row.hasMark) row.mark = found->second;
      }
      break;
  }
  // These conditions mirror the ones in AddSeatAlarms, so change both together; a damaged seat was
  // flagged in the early return above. NotListed and Retake alarms do not set this flag.
  row.needsSupervisor = row.activity == SeatActivity::Interrupted ||
                        row.activity == SeatActivity::Stalled ||
                        ((row.activity == SeatActivity::Lock || row.abandoned) &&
                         row.wrongCodes >= kAlarmingWrongCodes);
  return row;
}

std::string OfTest(const WatchRow& row) {
  return Fill(Tr("{1}: {2} ({3}), test {4}"),
              {row.seat, row.surname, row.group, std::to_string(row.test)});
}

// One row can raise two alarms: an attempt given up with three or more wrong codes adds
// Interrupted here and WrongCodes after the switch. BuildWatchView groups them by kind later.
void AddSeatAlarms(const WatchRow& row, std::vector<WatchAlarm>& alarms) {
  switch (row.activity) {
    case SeatActivity::Damaged:
      alarms.push_back({AlarmKind::Damaged, Fill(Tr("{1}: its state is damaged ({2}); the "
                                                    "station there waits for a code"),
                                                 {row.seat, row.damage})});
      break;
    case SeatActivity::Interrupted:
      alarms.push_back(
          {AlarmKind::Interrupted,
           row.abandoned
               ? Fill(Tr("{1}, given up: waits at the lock for a code"), {OfTest(row)})
               : Fill(Tr("{1}, interrupted at question {2} of 5: goes on with a code when the "
                         "student sits down again (or lab seat --reset)"),
                      {OfTest(row), std::to_string(row.question)})});
      break;
    case SeatActivity::Stalled:
      alarms.push_back({AlarmKind::Stalled,
                        Fill(Tr("{1}: no change at question {2} of 5 for {3}"),
                             {OfTest(row), std::to_string(row.question), SinceText(row.since)})});
      break;
    default:
      break;
  }
  if ((row.activity == SeatActivity::Lock || row.abandoned) &&
      row.wrongCodes >= kAlarmingWrongCodes) {
    alarms.push_back({AlarmKind::WrongCodes, Fill(TrN("{1}: {2} wrong code typed at the lock",
                                                      "{1}: {2} wrong codes typed at the lock",
                                                      static_cast<unsigned long>(row.wrongCodes)),
                                                  {row.seat, std::to_string(row.wrongCodes)})});
  }
}

bool HasStudent(const SeatSight& sight) {
  if (!sight.state) return false;
  const SeatStage stage = sight.state->stage;
  return stage != SeatStage::Menu && stage != SeatStage::Identification &&
         !sight.state->surname.empty();
}

}  // namespace

// Walks both strings together, comparing runs of digits as numbers and everything else byte by
// byte. It has to stay a strict ordering, since the sort in BuildWatchView relies on it.
bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      // The loops below strip leading zeros but keep one digit, so "000" compares as "0" and "007"
      // as "7".
      std::string_view x(a.data() + i, ei - i), y(b.data() + j, ej - j);
      while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
      while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
      // Without leading zeros the longer run is the larger number, so 9 comes before 10. Nothing
      // is converted to an integer, and so no length of digits can overflow.
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = ei;
      j = ej;
      continue;
    }
    // Compared as unsigned because char may be signed, which would put the bytes of Cyrillic
    // letters before ASCII ones.
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // At least one string is used up here, and the one with nothing left goes first. Names equal but
  // for leading zeros, such as "7" and "07", fall to the plain comparison, so only identical
  // strings tie.
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;
}

WatchView BuildWatchView(const std::vector<SeatSight>& seats,
                         const std::vector<TodayRecord>& records, const Roster* roster,
                         long long now) {
  WatchView view;
  view.roster = roster != nullptr;
  std::map<StudentTest, std::vector<const TodayRecord*>> finished;
  // The map iterates in key order, so this list keeps the order in which each student and test
  // first appeared, for the retake alarms.
  std::vector<StudentTest> firstSeen;
  std::map<StudentTest, float> lastMarks;
  for (const TodayRecord& record : records) {
    StudentTest key = KeyOf(record.surname, record.group, record.test);
    auto& list = finished[key];
    if (list.empty()) firstSeen.push_back(key);
    // Points into the caller's vector, which must stay unchanged while the view is built.
    list.push_back(&record);
    // A later record overwrites an earlier one, so the last in the given order wins; records must
    // therefore come oldest first. The key is moved here because this is its last use.
    lastMarks[std::move(key)] = record.mark;
  }
  view.rows.reserve(seats.size());
  for (const SeatSight& sight : seats) view.rows.push_back(RowOf(sight, lastMarks, now));
  std::vector<std::size_t> order(seats.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted instead of rows, so that the class list pass below can visit the original
  // seats in the same order. The stable sort keeps seats with equal names as they were given.
  std::stable_sort(order.begin(), order.end(), [&view](std::size_t x, std::size_t y) {
    return NaturalLess(view.rows[x].seat, view.rows[y].seat);
  });
  {
    std::vector<WatchRow> sorted;
    sorted.reserve(order.size());
    for (const std::size_t i : order) sorted.push_back(std::move(view.rows[i]));
    view.rows = std::move(sorted);
  }
  for (const WatchRow& row : view.rows) {
    // The activity's numeric value is the index, so a new SeatActivity needs kActivityCount raised
    // with it, or this writes past the array.
    ++view.counts[static_cast<std::size_t>(row.activity)];
    AddSeatAlarms(row, view.alarms);
  }

  // Runs parallel to roster->students by index, and is empty without a roster.
  std::vector<bool> started(roster != nullptr ? roster->students.size() : 0, false);
  if (roster != nullptr) {
    for (const std::size_t i : order) {
      const SeatSight& sight = seats[i];
      if (!HasStudent(sight)) continue;
      const auto matches = RosterMatches(*roster, sight.state->surname, sight.state->group);
      // A name that fits several entries ticks all of them, so none of those is listed as not
      // started.
      for (const std::size_t k : matches) started[k] = true;
      if (!matches.empty()) continue;
      const std::string seat =
          sight.name.empty() ? VisibleText(sight.address) : VisibleText(sight.name);
      std::vector<std::string> likely;
      for (const std::size_t k :
           LikelyStudents(*roster, sight.state->surname, sight.state->group)) {
        likely.push_back(StudentText(roster->students[k]));
      }
      std::string text =
          Fill(Tr("{1}: {2} ({3}) is not on the class list"),
               {seat, VisibleText(sight.state->surname), VisibleText(sight.state->group)});
      if (!likely.empty())
        text += "; " + Fill(Tr("did you mean {1}?"), {Joined(likely, Tr(" or "))});
      view.alarms.push_back({AlarmKind::NotListed, std::move(text)});
    }
  }

  // The day's results, a test finished twice by one student a retake.
  for (const TodayRecord& record : records) {
    if (roster != nullptr) {
      for (const std::size_t k : RosterMatches(*roster, record.surname, record.group)) {
        started[k] = true;
      }
    }
  }
  for (const auto& key : firstSeen) {
    const auto& list = finished[key];
    if (list.size() < 2) continue;
    std::vector<std::string> marks;
    for (const TodayRecord* record : list) marks.push_back(MarkText(record->mark));
    // One alarm covers all the finishes of a student and test, with marks in record order. The
    // names are taken from the first record because the key holds only their folded forms.
    view.alarms.push_back({AlarmKind::Retake,
                           Fill(Tr("{1} ({2}): test {3} finished {4} times today ({5})"),
                                {VisibleText(list.front()->surname),
                                 VisibleText(list.front()->group), std::to_string(std::get<2>(key)),
                                 std::to_string(list.size()), Joined(marks, ", ")})});
  }
  // Kinds sort in the order AlarmKind declares them, so reordering that enum reorders the display.
  // Stability keeps the seat order, or first-seen order for retakes, within a kind.
  std::stable_sort(view.alarms.begin(), view.alarms.end(),
                   [](const WatchAlarm& a, const WatchAlarm& b) { return a.kind < b.kind; });

  if (roster != nullptr) {
    for (std::size_t k = 0; k < roster->students.size(); ++k) {
      if (!started[k]) view.notStarted.push_back(StudentText(roster->students[k]));
    }
  }
  return view;
}

std::string ActivityName(SeatActivity activity) {
  switch (activity) {
    case SeatActivity::Menu:
      return Tr("at the menu");
    case SeatActivity::Identification:
      return Tr("identifying");
    case SeatActivity::Question:
      return Tr("in a test");
    case SeatActivity::Stalled:
      return Tr("stalled");
    case SeatActivity::Lock:
      return Tr("at the lock");
    case SeatActivity::Interrupted:
      return Tr("interrupted");
    case SeatActivity::Finished:
      return Tr("finished");
    case SeatActivity::NoStation:
      return Tr("no station");
    case SeatActivity::Damaged:
      return Tr("damaged");
  }
  // Reached only with a value that is not one of the enumerators.
  return {};
}

std::string ActivityText(const WatchRow& row) {
  std::string text;
  switch (row.activity) {
    case SeatActivity::Menu:
      return Tr("menu");
    case SeatActivity::Identification:
      return Tr("identification");
    case SeatActivity::Question:
      return Fill(Tr("question {1}/5, {2} s left"),
                  {std::to_string(row.question), std::to_string(row.secondsLeft)});
    case SeatActivity::Stalled:
      return Fill(Tr("stalled at question {1}/5"), {std::to_string(row.question)});
    case SeatActivity::Lock:
      text = row.wrongCodes > 0
                 ? Fill(TrN("locked, {1}, {2} wrong code", "locked, {1}, {2} wrong codes",
                            static_cast<unsigned long>(row.wrongCodes)),
                        {MarkText(row.mark), std::to_string(row.wrongCodes)})
                 : Fill(Tr("locked, {1}"), {MarkText(row.mark)});
      break;
    case SeatActivity::Interrupted:
      // A test interrupted has no station by its nature; one given up waits
      // at a station's lock, or for one.
      if (!row.abandoned) {
        return Fill(Tr("interrupted at question {1}/5"), {std::to_string(row.question)});
      }
      text = Tr("given up, at the lock");
      break;
    case SeatActivity::Finished:
      return row.hasMark ? Fill(Tr("finished, {1}"), {MarkText(row.mark)}) : Tr("ended");
    case SeatActivity::NoStation:
      return Tr("no station");
    case SeatActivity::Damaged:
      return Fill(Tr("damaged: {1}"), {row.damage});
  }
  // Only a lock and an attempt given up get this far; the other activities have returned, so the
  // suffix is never added to them.
  if (row.stationEnded) text += std::string(", ") + Tr("no station");
  return text;
}

// Gives minutes, then hours, then whole days: 245 is "4:05", 3723 is "1:02:03" and 359999 is
// "99:59:59". From 100 hours on, 360000 gives 4 days, the remainder dropped.
std::string SinceText(long long seconds) {
  if (seconds < 0) return {};
  const auto two = [](long long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds < 3600) return std::to_string(seconds / 60) + ":" + two(seconds % 60);
  if (seconds < 100 * 3600) {
    return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  }
  return Fill(Tr("{1} d"), {std::to_string(seconds / 86400)});
}

std::string MarkText(float mark) { return DecimalText(mark, LocaleDecimalPoint()); }

std::string CountsText(const WatchView& view) {
  std::vector<std::string> parts;
  for (int a = 0; a < kActivityCount; ++a) {
    const int n = view.counts[static_cast<std::size_t>(a)];
    // Activities no seat is in are left out, so an empty lab gives the seat count alone, with no
    // colon.
    if (n > 0)
      parts.push_back(std::to_string(n) + " " + ActivityName(static_cast<SeatActivity>(a)));
  }
  const std::string seats =
      Fill(TrN("{1} seat", "{1} seats", static_cast<unsigned long>(view.rows.size())),
           {std::to_string(view.rows.size())});
  return parts.empty() ? seats : seats + ": " + Joined(parts, ", ");
}

}  // namespace exam::admin
