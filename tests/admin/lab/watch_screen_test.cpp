// lab watch's screen: the view drawn as cells on terminals of 80 x 25 and
// more, paged through, and a second later changed only where the clock and
// the countdowns are.
#include "admin/lab/watch_screen.h"

#include <gtest/gtest.h>

#include "admin/core/diagnostics.h"
#include "admin/results/roster.h"
#include "base/cp866.h"
#include "support/screen_golden.h"

namespace exam::admin {
namespace {

// A fixed moment, so that ages and countdowns in the golden texts are the same on every run.
constexpr long long kNow = 1799064000;

// Makes seat n with its state changed ago seconds before kNow. held tells whether a station is at
// the seat. The address is just text here, so n may go past 255.
SeatSight Seat(int n, SeatStage stage, long long ago, bool held = true) {
  SeatSight sight;
  sight.address = "10.0.0." + std::to_string(n);
  sight.held = held;
  SeatState state;
  state.seat = sight.address;
  state.stage = stage;
  state.changed = kNow - ago;
  // At the menu and during identification nobody is known yet, so name, group and test stay unset.
  // Otherwise the test cycles through 1 to 3: seat 4 gets 1 + 4 % 3 = 2.
  if (stage != SeatStage::Menu && stage != SeatStage::Identification) {
    state.surname = "СТУДЕНТ" + std::to_string(n);
    state.group = "ИС-21";
    state.test = 1 + n % 3;
  }
  // The time left when the state changed, not now: a test state 20 seconds old has 20 left.
  state.secondsLeft = 40;
  sight.state = state;
  return sight;
}

// A lab of count seats at every stage, with something for the supervisor.
std::vector<SeatSight> Lab(int count) {
  std::vector<SeatSight> seats;
  for (int n = 1; n <= count; ++n) {
    // The stages repeat every six seats, so a lab of 30 has five seats from each branch.
    switch (n % 6) {
      case 0:
        seats.push_back(Seat(n, SeatStage::Menu, 30));
        break;
      case 1: {
        SeatSight s = Seat(n, SeatStage::Test, n % 30);
        // The number of answers sets the question: seat 7 has 7 % 5 = 2 answers and is at question
        // 3.
        s.state->answers.resize(static_cast<std::size_t>(n % 5));
        seats.push_back(s);
        break;
      }
      case 2: {
        SeatSight s = Seat(n, SeatStage::Lock, 65);
        s.state->mark = 4.5;
        // Three wrong codes are enough to call the supervisor; seat 2 alone has them.
        s.state->wrongCodes = n == 2 ? 3 : 0;
        seats.push_back(s);
        break;
      }
      case 3:
        seats.push_back(Seat(n, SeatStage::Identification, 8));
        break;
      case 4:
        seats.push_back(Seat(n, SeatStage::End, 125, false));
        break;
      default:
        // Seat 5 is in a test with no station holding it, which makes an interrupted test.
        seats.push_back(Seat(n, SeatStage::Test, 20, n != 5));
        break;
    }
  }
  seats[10].name = "Ряд 2, место 3 у окна, рядом с доской";  // longer than its column
  // A seat with damage and no state. It comes on top of count, so a lab of 500 lists 501 seats.
  SeatSight damaged;
  damaged.address = "10.0.0.200";
  damaged.damage = "line 2: the seat is not one of the key words";
  seats.push_back(damaged);
  return seats;
}

// Студент1 matches the surname of seat 1 apart from case. The other two sit nowhere in the lab, so
// the view has students who have not started.
Roster ClassList() {
  Diagnostics diagnostics;
  auto roster = ParseRoster(
      "Surname,First name,Group\nСтудент1,Анна,ИС-21\nБелова,Анна,ИС-21\nДёмин,Олег,ИС-21\n",
      "class.csv", diagnostics);
  EXPECT_TRUE(roster);
  return *roster;
}

// Draws into a grid in memory, with no terminal needed. first is the index of the seat row at the
// top, counted from 0, and the clock is plain text, so a test controls all that is shown.
WatchGrid Drawn(const WatchView& view, int rows, int columns, int first = 0,
                const std::string& clock = "12:00:00") {
  WatchGrid grid(rows, columns);
  DrawWatch(view, WatchHeader{"/srv/exam", clock}, first, grid);
  return grid;
}

// Joins a row's cells as UTF-8. A Cyrillic letter is one cell but two bytes, so a position found
// in this text is not a column number.
std::string RowText(const WatchGrid& grid, int row) {
  std::string text;
  for (int c = 0; c < grid.columns; ++c) text += EncodeUtf8(grid.At(row, c).ch);
  return text;
}

TEST(WatchScreenTest, ALabOnTheSmallestTerminal) {
  const Roster roster = ClassList();
  const WatchView view = BuildWatchView(Lab(30), {}, &roster, kNow);
  fixtures::ExpectGoldenText(DumpWatchGrid(Drawn(view, 25, 80)), "admin_lab_watch_80x25");
}

TEST(WatchScreenTest, AWiderAndTallerTerminalShowsMoreOfEachSeatAndMoreSeats) {
  const WatchView view = BuildWatchView(Lab(30), {}, nullptr, kNow);
  fixtures::ExpectGoldenText(DumpWatchGrid(Drawn(view, 40, 120)), "admin_lab_watch_120x40");
  // The golden text fixes the look; this holds even when the golden files are renewed.
  EXPECT_GT(SeatRowsShown(view, 40, 120), SeatRowsShown(view, 25, 80));
}

TEST(WatchScreenTest, ATerminalTooSmallIsAskedToGrow) {
  const WatchView view = BuildWatchView(Lab(3), {}, nullptr, kNow);
  // One row short, one column short, and both far too small. The pairs are rows then columns,
  // while the message gives columns first: {24, 80} reads 80 x 24.
  for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{10, 40}}) {
    const WatchGrid grid = Drawn(view, rows, columns);
    const std::string text = RowText(grid, rows / 2) + RowText(grid, rows / 2 + 1);
    EXPECT_NE(text.find("Make the window at least 80 x 25"), std::string::npos) << text;
    EXPECT_NE(text.find("(it is " + std::to_string(columns) + " x " + std::to_string(rows) + ")"),
              std::string::npos)
        << text;
  }
}

TEST(WatchScreenTest, PagesTurnThroughFiveHundredSeatsNeverPastTheEnds) {
  const WatchView view = BuildWatchView(Lab(500), {}, nullptr, kNow);
  const int page = SeatRowsShown(view, 25, 80);
  const int last = LastPageStart(view, 25, 80);
  // The last page is a full one: it starts where exactly page seats remain.
  ASSERT_EQ(last, 501 - page);  // and the damaged seat
  const struct {
    int from;
    WatchKey key;
    int to;
  } cases[] = {
      {0, WatchKey::Up, 0},
      {0, WatchKey::Down, 1},
      {0, WatchKey::PageDown, page},
      {page, WatchKey::PageUp, 0},
      {3, WatchKey::PageUp, 0},
      {last - 1, WatchKey::PageDown, last},
      {last, WatchKey::Down, last},
      {last, WatchKey::Home, 0},
      {0, WatchKey::End, last},
      {9999, WatchKey::Other, last},  // a page beyond a lab that shrank
  };
  for (const auto& c : cases) {
    // Moves that would pass an end stop at it: PageUp from 3 gives 0, not a negative start.
    EXPECT_EQ(ScrolledTo(c.from, c.key, view, 25, 80), c.to) << c.from;
  }
  const WatchGrid end = Drawn(view, 25, 80, last);
  // Row 24 is the bottom line of the 25. Seat indexes count from 0 but are shown from 1, hence
  // last + 1.
  const std::string keys = RowText(end, 24);
  EXPECT_NE(keys.find("seats " + std::to_string(last + 1) + "-501 of 501"), std::string::npos)
      << keys;
  // The last rows: the highest address, then the seat named in words.
  EXPECT_NE(RowText(end, 22).find("10.0.0.500 "), std::string::npos) << RowText(end, 22);
  EXPECT_NE(RowText(end, 23).find("Ряд 2"), std::string::npos) << RowText(end, 23);
}

TEST(WatchScreenTest, ASecondLaterOnlyTheClockTheCountdownsAndTheAgesChange) {
  // Both labs are built from the same data and just the moment differs. The oldest test state is
  // 25 seconds old, far from stalling, so the extra second moves no seat to another activity and
  // adds no alarm.
  const WatchView now = BuildWatchView(Lab(30), {}, nullptr, kNow);
  const WatchView later = BuildWatchView(Lab(30), {}, nullptr, kNow + 1);
  const WatchGrid before = Drawn(now, 25, 80, 0, "12:00:00");
  const WatchGrid after = Drawn(later, 25, 80, 0, "12:00:01");
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      if (before.At(r, c) == after.At(r, c)) continue;
      // Columns count from 0: the clock is within the last ten columns of the top row, the state
      // column is 13 to 42 and the since column 73 to 79.
      const bool clock = r == 0 && c >= 70;
      const bool countdown = c >= 13 && c < 43;  // the state column
      const bool age = c >= 73;                  // the since column
      EXPECT_TRUE(clock || countdown || age)
          << "row " << r << " column " << c << ": " << RowText(after, r);
    }
  }
}

TEST(WatchScreenTest, TextsTooWideForACellOrTheirColumnAreShownSo) {
  WatchGrid grid(1, 10);
  // Each code point gets one cell. The two wide characters and the combining accent do not fit
  // that, so each becomes U+FFFD and later columns stay in line: five code points, five cells.
  EXPECT_EQ(PutText(grid, 0, 0, 10, "漢字e\xCC\x81x", WatchColor::Normal), 5);
  EXPECT_EQ(RowText(grid, 0), "\uFFFD\uFFFDe\uFFFDx     ");
  // Seven letters in four columns leave three letters and the ellipsis, which takes a column
  // itself. The next line compares by bytes, since RowText returns UTF-8.
  EXPECT_EQ(PutText(grid, 0, 0, 4, "ИВАНОВА", WatchColor::Normal), 4);
  EXPECT_EQ(RowText(grid, 0).substr(0, std::string("ИВА…").size()), "ИВА…");
}

}  // namespace
}  // namespace exam::admin
