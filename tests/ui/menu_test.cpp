#include "ui/menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/screen_golden.h"
#include "ui/ui_test_support.h"

namespace exam {
namespace {

using fixtures::DeskConsole;
using fixtures::ExpectGoldenScreen;

// Entry k stands on row kTop + k - 1, so entry 4 is on row 12.
constexpr int kTop = 9;
constexpr int kColumn = 20;
const Cell kItemBlank{' ', 15, 5};

// Entries 1 to 5 (index 0 unused); entry 3 is empty.
const std::array<std::string, 6>& Entries() {
  static const std::array<std::string, 6> entries = {
      "", Cp("Первый тест"), Cp("Второй тест, подлиннее"), "", Cp("Четвёртый"), Cp("Пятый")};
  return entries;
}

// A console on a magenta window background with the menu colours of the
// station: items white on magenta, the bar light green on black.
struct MenuConsole : DeskConsole {
  // Fill has the same colours as Item, so a row where no entry was drawn looks like kItemBlank.
  // The cleared area reaches past the entries on all sides, which lets a bar that is too wide be
  // seen against it.
  MenuConsole() {
    settings.Item = {PcColor::White, PcColor::Magenta};
    settings.Mark = {PcColor::LightGreen, PcColor::Black};
    settings.Fill = {PcColor::White, PcColor::Magenta};
    ClearArea(console, settings, 8, 18, 15, 63);
  }
  int Choose(int count) {
    return ChooseFromMenu(console, settings, kTop, kColumn, count, Entries());
  }
};

// Light green on black, the Mark colours set in MenuConsole; the two must be changed together.
bool IsBar(const Cell& cell) { return cell.fg == 10 && cell.bg == 0; }

// The rows that show any cell in the bar colours.
std::vector<int> BarRows(const ScreenModel& screen) {
  std::vector<int> rows;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (IsBar(screen.At(r, c))) {
        rows.push_back(r);
        // One cell is enough, so a row is listed once however wide its bar is.
        break;
      }
    }
  }
  return rows;
}

struct MenuCase {
  const char* name;
  int count;
  std::vector<Key> keys;
  int choice;
  // Differs from choice after Esc: three Downs and Esc return 0 while the bar still stands on
  // entry 4.
  int markedEntry;  // the entry the cursor stands on at the end
};

// The bar moves in a ring of count entries: Up from 1 goes to 5, and five Downs come back to 1.
// With count 2, Up from 1 goes to 2, not to the last entry of the array. With one entry both keys
// stay on it. Empty entries are not skipped, so two Downs and Enter choose entry 3.
TEST(ChooseFromMenu, KeysMoveTheBarAndEndTheChoice) {
  const MenuCase cases[] = {
      {"enter at once", 5, {keys::Enter}, 1, 1},
      {"down", 5, {keys::Down, keys::Enter}, 2, 2},
      {"up from the first wraps to the last", 5, {keys::Up, keys::Enter}, 5, 5},
      {"down from the last wraps to the first", 5, {keys::Up, keys::Down, keys::Enter}, 1, 1},
      {"once round",
       5,
       {keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter},
       1,
       1},
      {"empty entry can be chosen", 5, {keys::Down, keys::Down, keys::Enter}, 3, 3},
      {"other keys leave the bar",
       5,
       {keys::Down, keys::Left, keys::Right, Key::Char('a'), Key::Char('3'), keys::F1,
        Key::Extended(scan::PgDn), keys::Enter},
       2,
       2},
      {"esc returns 0", 5, {keys::Down, keys::Down, keys::Down, keys::Esc}, 0, 4},
      {"one entry: up stays", 1, {keys::Up, keys::Enter}, 1, 1},
      {"one entry: down stays", 1, {keys::Down, keys::Down, keys::Enter}, 1, 1},
      {"fewer entries shown", 2, {keys::Up, keys::Enter}, 2, 2},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuConsole t;
    for (const Key& key : c.keys) t.backend.Press(key);
    EXPECT_EQ(t.Choose(c.count), c.choice);
    EXPECT_EQ(t.backend.KeysLeft(), 0u);

    const ScreenModel& screen = t.console.Screen();
    const int markedRow = static_cast<int>(kTop) + c.markedEntry - 1;
    const std::string& marked = Entries()[static_cast<std::size_t>(c.markedEntry)];
    // The bar stands on the marked entry and is exactly as wide as its text;
    // an empty entry shows none anywhere.
    if (marked.empty()) {
      EXPECT_TRUE(BarRows(screen).empty());
    } else {
      // A single row in the list also shows that the bar was taken off the entries passed on the
      // way.
      EXPECT_EQ(BarRows(screen), std::vector<int>{markedRow});
      EXPECT_FALSE(IsBar(screen.At(markedRow, 19)));
      EXPECT_TRUE(IsBar(screen.At(markedRow, 20)));
      EXPECT_TRUE(IsBar(screen.At(markedRow, 19 + static_cast<int>(marked.size()))));
      // The first entry has 11 characters, so its bar covers columns 20 to 30 and column 31 must
      // be outside it.
      EXPECT_FALSE(IsBar(screen.At(markedRow, 20 + static_cast<int>(marked.size()))));
      EXPECT_EQ(screen.At(markedRow, 20), (Cell{static_cast<std::uint8_t>(marked[0]), 10, 0}));
    }
    // Only entries 1..count are shown; the rest stay blank.
    for (int k = 1; k <= 5; ++k) {
      const int row = static_cast<int>(kTop) + k - 1;
      const std::string expected = k <= c.count ? Entries()[static_cast<std::size_t>(k)] : "";
      // For an empty text this asks for columns 20 to 19, which is no cell at all; rows past count
      // are therefore checked again below.
      EXPECT_EQ(RowBytes(screen, row, 20, 19 + static_cast<int>(expected.size())), expected);
      if (k != c.markedEntry && !expected.empty()) {
        EXPECT_EQ(screen.At(row, 20).bg, 5) << "entry " << k;
      }
      if (k > c.count) {
        EXPECT_EQ(screen.At(row, 20), kItemBlank);
      }
    }
    EXPECT_TRUE(screen.cursorVisible);
    // The cursor marks the entry even when it is empty and has no bar.
    EXPECT_EQ(screen.cursorRow, markedRow);
    EXPECT_EQ(screen.cursorColumn, 20);
    EXPECT_EQ(t.console.CurrentFg(), 15);
    EXPECT_EQ(t.console.CurrentBg(), 5);
  }
}

// The second call gets Enter alone and must return 1, not the 3 chosen before, so no position is
// kept between calls.
TEST(ChooseFromMenu, BarStartsOnEntryOneOnEveryCall) {
  MenuConsole t;
  t.backend.Press(keys::Down).Press(keys::Down).Press(keys::Enter);
  EXPECT_EQ(t.Choose(5), 3);
  t.backend.Press(keys::Enter);
  EXPECT_EQ(t.Choose(5), 1);
}

// The pauses of 30 and 300 seconds add up to the 330 expected below.
TEST(ChooseFromMenu, WaitsThroughPausesBetweenKeys) {
  MenuConsole t;
  t.backend.Press(keys::Down, 30).Press(keys::Enter, 300);
  EXPECT_EQ(t.Choose(5), 2);
  EXPECT_GE(t.backend.SteadySeconds(), 330);
}

// Entries past the end of the array show nothing, like empty ones.
TEST(ChooseFromMenu, CountBeyondTheArrayShowsEmptyEntries) {
  MenuConsole t;
  // Index 0 is unused, so this array holds entry 1 alone. With a count of 3, Up wraps to entry 3,
  // which lies past the end and can still be chosen.
  const std::vector<std::string> two = {"", "A"};
  t.backend.Press(keys::Up).Press(keys::Enter);
  EXPECT_EQ(ChooseFromMenu(t.console, t.settings, kTop, kColumn, 3, two), 3);
  EXPECT_TRUE(BarRows(t.console.Screen()).empty());
}

// Eight of the twelve entries have a text; the last four are empty but still count.
TEST(ChooseFromMenu, StationMenuAfterOneDown) {
  MenuConsole t;
  std::array<std::string, 13> items;
  for (int k = 1; k <= 8; ++k) {
    items[static_cast<std::size_t>(k)] =
        Cp("Тест ") + std::to_string(k) + Cp(". Раздел учебника, пример строки");
    // Each label has 38 characters and gets four spaces, and the bar must cover that padding too.
    items[static_cast<std::size_t>(k)].resize(42, ' ');
  }
  t.backend.Press(keys::Down).Press(keys::Enter);
  EXPECT_EQ(ChooseFromMenu(t.console, t.settings, 9, 20, 12, items), 2);
  // The bar of a 42-character label is 42 cells wide.
  int barCells = 0;
  for (int c = 1; c <= kColumns; ++c) barCells += IsBar(t.console.Screen().At(10, c));
  EXPECT_EQ(barCells, 42);
  ExpectGoldenScreen(t.console.Screen(), "ui_menu_second_entry");
}

}  // namespace
}  // namespace exam
