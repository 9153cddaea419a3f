// What lab watch makes of the seats at one moment, on a clock the test
// gives: each seat's state, stalled tests, ended stations, what needs the
// supervisor, the counts, and a class list's students not started.
#include "admin/lab/watch_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "admin/core/diagnostics.h"
#include "admin/results/roster.h"

namespace exam::admin {
namespace {

// Every moment in these tests is counted from this one, so no result depends on the real clock.
constexpr long long kNow = 1799064000;

// A seat at a stage, its state changed ago seconds before kNow.
SeatSight At(std::string address, SeatStage stage, long long ago, bool held = true) {
  SeatSight sight;
  sight.address = std::move(address);
  sight.held = held;
  SeatState state;
  state.seat = sight.address;
  state.stage = stage;
  state.changed = kNow - ago;
  // The test is known from identification on, but the student's name, group and bank just from the
  // stages after it.
  if (stage != SeatStage::Menu) state.test = 3;
  if (stage != SeatStage::Menu && stage != SeatStage::Identification) {
    state.surname = "ИВАНОВ";
    state.group = "ИС-21";
    state.bank = "work3.dan";
  }
  // Time left at the moment of the change. The view takes the age off: a state 12 seconds old
  // shows 28 s left.
  state.secondsLeft = 40;
  sight.state = state;
  return sight;
}

// The seat in a test at question position, secondsLeft when it changed.
SeatSight InTest(std::string address, int position, long long ago, bool held = true,
                 int timePercent = 100) {
  SeatSight sight = At(std::move(address), SeatStage::Test, ago, held);
  // The question on screen is one past the answers given, so position 3 needs two answers.
  for (int p = 1; p < position; ++p) sight.state->answers.push_back(JournalQuestion{});
  sight.state->timePercent = timePercent;
  return sight;
}

// The state is 30 seconds old whatever the caller asks, so mark, wrong codes and held are what
// vary.
SeatSight AtLock(std::string address, double mark, int wrongCodes, bool held = true) {
  SeatSight sight = At(std::move(address), SeatStage::Lock, 30, held);
  sight.state->mark = mark;
  sight.state->wrongCodes = wrongCodes;
  return sight;
}

// Builds a view of this seat alone, without a class list, so the row depends on the seat and the
// records.
WatchRow RowOf(const SeatSight& sight, const std::vector<TodayRecord>& records = {}) {
  const WatchView view = BuildWatchView({sight}, records, nullptr, kNow);
  EXPECT_EQ(view.rows.size(), 1u);
  return view.rows.front();
}

TEST(WatchViewTest, EachSeatShowsWhatItIsDoing) {
  SeatSight damaged;
  damaged.address = "10.0.0.30";
  damaged.damage = "line 3: no stage";
  // Neither a state nor damage, just an address and a name: the view must cope with a seat that
  // has no state at all.
  SeatSight named;
  named.address = "lab-pc-07:tty1";
  named.name = "Ряд 2, место 3";
  // The Held stage counts as interrupted although a station is at the seat, and it needs the
  // supervisor.
  SeatSight given = At("10.0.0.12", SeatStage::Held, 5);
  given.state->held = "abandoned";
  SeatSight fromMenu = At("10.0.0.13", SeatStage::End, 20, false);
  // With no test and no surname there is nothing to look up among today's records, so the farewell
  // carries no mark.
  fromMenu.state->test = 0;
  fromMenu.state->surname.clear();
  // Limits worth knowing: a question stalls after its full time and a minute. At 100 percent that
  // is 40 + 60 = 100 seconds, so 100 is still a question and 101 is stalled. At 150 percent it is
  // 60 + 60 = 120. At the lock, two wrong codes are let pass and the third calls the supervisor. A
  // station that is gone turns a test into an interrupted one, but a lock stays a lock with a note
  // added.
  const struct Case {
    const char* what;
    SeatSight seat;
    SeatActivity activity;
    std::string text;
    bool needsSupervisor;
  } cases[] = {
      {"the menu", At("a", SeatStage::Menu, 5), SeatActivity::Menu, "menu", false},
      {"the menu of a station gone", At("a", SeatStage::Menu, 5, false), SeatActivity::NoStation,
       "no station", false},
      {"identification", At("a", SeatStage::Identification, 5), SeatActivity::Identification,
       "identification", false},
      {"a question", InTest("a", 3, 12), SeatActivity::Question, "question 3/5, 28 s left", false},
      {"a question at its last second", InTest("a", 5, 40), SeatActivity::Question,
       "question 5/5, 0 s left", false},
      {"a question unchanged as long as it can last and a minute", InTest("a", 2, 100),
       SeatActivity::Question, "question 2/5, 0 s left", false},
      {"a second more: stalled", InTest("a", 2, 101), SeatActivity::Stalled,
       "stalled at question 2/5", true},
      {"a seat of factor 1.5 still within its time", InTest("a", 4, 120, true, 150),
       SeatActivity::Question, "question 4/5, 0 s left", false},
      {"and past it", InTest("a", 4, 121, true, 150), SeatActivity::Stalled,
       "stalled at question 4/5", true},
      {"a test whose station has ended", InTest("a", 3, 12, false), SeatActivity::Interrupted,
       "interrupted at question 3/5", true},
      {"the lock", AtLock("a", 4.5, 0), SeatActivity::Lock, "locked, 4.5", false},
      {"the lock after two wrong codes", AtLock("a", 3, 2), SeatActivity::Lock,
       "locked, 3, 2 wrong codes", false},
      {"the lock after three", AtLock("a", 3, 3), SeatActivity::Lock, "locked, 3, 3 wrong codes",
       true},
      {"the lock of a station gone", AtLock("a", 2.25, 1, false), SeatActivity::Lock,
       "locked, 2.25, 1 wrong code, no station", false},
      {"an attempt given up", given, SeatActivity::Interrupted, "given up, at the lock", true},
      {"the farewell after a test", At("a", SeatStage::End, 20, false), SeatActivity::Finished,
       "finished, 4.25", false},
      {"the farewell from the menu", fromMenu, SeatActivity::Finished, "ended", false},
      {"a damaged state", damaged, SeatActivity::Damaged, "damaged: line 3: no stage", true},
      {"a seat station.conf names, never sat at", named, SeatActivity::NoStation, "no station",
       false},
  };
  // Matches the seats' ИВАНОВ in ИС-21, test 3, because case is ignored. This is where the
  // farewell's 4.25 comes from; the state of that seat has no mark set.
  const std::vector<TodayRecord> records = {{"Иванов", "ис-21", 3, 4.25f}};
  for (const Case& c : cases) {
    const WatchRow row = RowOf(c.seat, records);
    EXPECT_EQ(row.activity, c.activity) << c.what;
    EXPECT_EQ(ActivityText(row), c.text) << c.what;
    EXPECT_EQ(row.needsSupervisor, c.needsSupervisor) << c.what;
  }
  // The given name is what is shown, while the address stays available beside it.
  EXPECT_EQ(RowOf(named).seat, "Ряд 2, место 3");
  EXPECT_EQ(RowOf(named).address, "lab-pc-07:tty1");
  // Without a record the farewell has no mark to show.
  EXPECT_EQ(ActivityText(RowOf(At("a", SeatStage::End, 20, false))), "ended");
  EXPECT_EQ(ActivityText(RowOf(At("a", SeatStage::Menu, 20, false))), "no station");
}

TEST(WatchViewTest, AStationEndingShowsAtOnceAndTheSecondsCountOnTheClock) {
  SeatSight seat = InTest("10.0.0.9", 2, 0);
  seat.state->secondsLeft = 33;
  // 33 and 34 are the two sides of the end of the time: at 33 nothing is left, and at 34 the count
  // must stay at 0 while since goes on.
  for (const long long later : {0LL, 1LL, 10LL, 33LL, 34LL}) {
    const WatchView view = BuildWatchView({seat}, {}, nullptr, kNow + later);
    EXPECT_EQ(view.rows[0].secondsLeft, std::max(0LL, 33 - later)) << later;
    EXPECT_EQ(view.rows[0].since, later);
  }
  seat.held = false;
  // The state file's content has not changed and is 0 seconds old, so held alone turns the
  // question into an interruption.
  EXPECT_EQ(BuildWatchView({seat}, {}, nullptr, kNow).rows[0].activity, SeatActivity::Interrupted);
  // A station's clock ahead of this one's is no time gone backwards.
  EXPECT_EQ(BuildWatchView({InTest("a", 1, -30)}, {}, nullptr, kNow).rows[0].since, 0);
}

TEST(WatchViewTest, WhatNeedsTheSupervisorIsOnTopInOrderWithTheCounts) {
  SeatSight damaged;
  damaged.address = "10.0.0.4";
  damaged.damage = "it is a FIFO";
  // One seat for each reason to call the supervisor, mixed with two that need nothing and given
  // out of order.
  const std::vector<SeatSight> seats = {
      At("10.0.0.10", SeatStage::Menu, 5), AtLock("10.0.0.2", 4, 4),
      InTest("10.0.0.3", 2, 200),          damaged,
      InTest("10.0.0.1", 4, 10, false),    InTest("10.0.0.9", 1, 3),
  };
  // The first and third records are one student: case is ignored, and so is the hyphen against the
  // space in the group. СИДОРОВ has a single record and must raise nothing.
  const std::vector<TodayRecord> records = {
      {"ПЕТРОВ", "ИС-21", 2, 3.5f}, {"СИДОРОВ", "ИС-22", 2, 5}, {"петров", "ис 21", 2, 4.75f}};
  const WatchView view = BuildWatchView(seats, records, nullptr, kNow);
  std::vector<std::string> order;
  for (const WatchRow& row : view.rows) order.push_back(row.seat);
  EXPECT_EQ(order, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4",
                                             "10.0.0.9", "10.0.0.10"}));
  std::vector<std::string> alarms;
  for (const WatchAlarm& alarm : view.alarms) alarms.push_back(alarm.text);
  EXPECT_EQ(alarms, (std::vector<std::string>{
                        "10.0.0.4: its state is damaged (it is a FIFO); the station there waits "
                        "for a code",
                        "10.0.0.1: ИВАНОВ (ИС-21), test 3, interrupted at question 4 of 5: goes "
                        "on with a code when the student sits down again (or lab seat --reset)",
                        "10.0.0.3: ИВАНОВ (ИС-21), test 3: no change at question 2 of 5 for 3:20",
                        "10.0.0.2: 4 wrong codes typed at the lock",
                        "ПЕТРОВ (ИС-21): test 2 finished 2 times today (3.5, 4.75)",
                    }));
  EXPECT_TRUE(view.NeedsSupervisor());
  // The counts add up to the six seats, and a kind with no seat, such as finished, is left out.
  EXPECT_EQ(CountsText(view),
            "6 seats: 1 at the menu, 1 in a test, 1 stalled, 1 at the lock, 1 interrupted, "
            "1 damaged");
  EXPECT_FALSE(BuildWatchView({At("a", SeatStage::Menu, 5)}, {}, nullptr, kNow).NeedsSupervisor());
  // An empty lab is valid and gives the total alone, with no list after it.
  EXPECT_EQ(CountsText(BuildWatchView({}, {}, nullptr, kNow)), "0 seats");
}

TEST(WatchViewTest, AClassListNamesTheNamesItLacksAndWhoHasNotStarted) {
  Diagnostics diagnostics;
  const auto roster = ParseRoster(
      "Фамилия,Имя,Группа\nИванов,Пётр,ИС-21\nБелова,Анна,ИС-21\nДёмин,Олег,ИС-21\n"
      "Орлова,Вера,ИС-21\n",
      "class.csv", diagnostics);
  ASSERT_TRUE(roster);
  SeatSight typo = InTest("10.0.0.2", 1, 3);
  // One letter short of Белова, close enough for the alarm to suggest her. ПОПОВ below is close to
  // nobody and gets no suggestion.
  typo.state->surname = "БЕЛВА";
  SeatSight stranger = InTest("10.0.0.3", 1, 3);
  stranger.state->surname = "ПОПОВ";
  // This seat has no surname yet, so it must not be reported as missing from the list.
  SeatSight typing = At("10.0.0.4", SeatStage::Identification, 3);
  // The record's ДЕМИН has to match Дёмин on the list, so ё and е count as the same letter, and a
  // record for any test means the student has started.
  const WatchView view = BuildWatchView({InTest("10.0.0.1", 2, 3), typo, stranger, typing},
                                        {{"ДЕМИН", "ИС-21", 1, 4}}, &*roster, kNow);
  std::vector<std::string> alarms;
  for (const WatchAlarm& alarm : view.alarms) alarms.push_back(alarm.text);
  // Exactly two alarms: ИВАНОВ is found on the list whatever the case.
  EXPECT_EQ(alarms, (std::vector<std::string>{
                        "10.0.0.2: БЕЛВА (ИС-21) is not on the class list; did you mean Белова "
                        "Анна (ИС-21)?",
                        "10.0.0.3: ПОПОВ (ИС-21) is not on the class list",
                    }));
  EXPECT_TRUE(view.roster);
  // Иванов sits at a seat, Дёмин has a record today; a mistyped name
  // starts nobody.
  EXPECT_EQ(view.notStarted,
            (std::vector<std::string>{"Белова Анна (ИС-21)", "Орлова Вера (ИС-21)"}));
}

TEST(WatchViewTest, TextsFromTheFilesAreShownNeverObeyed) {
  SeatSight seat = InTest("10.0.0.9", 1, 3);
  // Terminal sequences that would set the window title and clear the screen if they were printed
  // raw.
  seat.state->surname = "\x1b]0;pwned\a\x1b[2J";
  // These bytes are U+202E, which reverses the direction of the text after it. None of them is
  // below 0x20, so the control character check would miss it and it is searched for separately.
  seat.state->group = "\xE2\x80\xAEИС";
  seat.name = "ряд\r1";
  const WatchRow row = RowOf(seat);
  for (const std::string& text : {row.surname, row.group, row.seat}) {
    // The cast matters where char is signed: the bytes of Cyrillic letters would be negative and
    // fail the comparison.
    for (const char c : text) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << text;
    EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos) << text;
  }
}

TEST(WatchViewTest, NamesSortAsTheirNumbersDoAndTimesReadAsClocks) {
  // Runs of digits compare as numbers, so 9 is before 10. Leading zeros do not count: in pc7 and
  // pc07a the numbers are equal, and the shorter text goes first.
  const struct {
    const char* a;
    const char* b;
  } ordered[] = {{"10.0.0.9", "10.0.0.10"},
                 {"место 2", "место 10"},
                 {"lab-pc-07:pts/3", "lab-pc-07:tty1"},
                 {"pc7", "pc07a"},
                 {"a", "b"}};
  for (const auto& o : ordered) {
    EXPECT_TRUE(NaturalLess(o.a, o.b)) << o.a << " < " << o.b;
    // The reverse must be false as well, and so must a name against itself below; a sort needs
    // such a strict order.
    EXPECT_FALSE(NaturalLess(o.b, o.a)) << o.b << " < " << o.a;
  }
  EXPECT_FALSE(NaturalLess("a", "a"));
  // A negative age gives no text. Hours appear from 3600 seconds on, and long ages are cut to
  // whole days: 400000 seconds is about 4.6 days and reads 4 d.
  const struct {
    long long seconds;
    const char* text;
  } times[] = {{-1, ""},        {0, "0:00"},       {59, "0:59"},        {61, "1:01"},
               {3599, "59:59"}, {3600, "1:00:00"}, {86399, "23:59:59"}, {400000, "4 d"}};
  for (const auto& t : times) EXPECT_EQ(SinceText(t.seconds), t.text) << t.seconds;
}

}  // namespace
}  // namespace exam::admin
