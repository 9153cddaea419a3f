/*
 * Drives TextConsole on a scripted backend, where keys and the clock are set by the test, and
 * reads the result from the screen cells. The first tests cover the cursor, the row ends and the
 * colours, the next ones what happens when an operation fails, and the last ones keys, pauses, the
 * date and random numbers. Calls that end the program are wrapped in RunToEnd, which reports
 * whether the end was reached.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"

namespace exam {
namespace {

using fixtures::RunToEnd;
using fixtures::ScriptedConsole;
using fixtures::Text;

class TextConsoleTest : public ::testing::Test {
 protected:
  ScriptedConsole s;
  ScriptedBackend& backend = s.backend;
  TextConsole& console = s.console;
};

// A full row leaves the cursor at column 81 without moving on. If it wrapped at once, filling row
// 25 would scroll the screen and "top" would be lost from row 1.
TEST_F(TextConsoleTest, WritingEightyCharactersOnTheBottomRowsDoesNotScroll) {
  for (int row : {24, 25}) {
    console.MoveCursor(1, 1);
    console.Write("top");
    console.MoveCursor(row, 1);
    console.Write(std::string(80, 'x'));
    EXPECT_EQ(Text(console.Screen(), row), std::string(80, 'x'));
    EXPECT_EQ(Text(console.Screen(), 1, 1, 3), "top");
    EXPECT_EQ(console.Screen().cursorRow, row);
    EXPECT_EQ(console.Screen().cursorColumn, 81);
  }
}

TEST_F(TextConsoleTest, TheCursorWaitsPastTheRowEndUntilTheNextCharacter) {
  console.MoveCursor(3, 79);
  console.Write("ab");
  EXPECT_EQ(console.Screen().cursorRow, 3);
  EXPECT_EQ(console.Screen().cursorColumn, 81);
  console.Write("c");
  // The wrap happens only now: 'c' opens row 4 and leaves the cursor in column 2.
  EXPECT_EQ(Text(console.Screen(), 4, 1, 1), "c");
  EXPECT_EQ(console.Screen().cursorColumn, 2);
  // A line end after a full row goes to the next row, not two rows down.
  console.MoveCursor(5, 1);
  console.WriteLine(std::string(80, '-'));
  EXPECT_EQ(console.Screen().cursorRow, 6);
  EXPECT_EQ(console.Screen().cursorColumn, 1);
}

TEST_F(TextConsoleTest, ColoursWithOneAndTwoArguments) {
  console.SetColor(PcColor::White, PcColor::Blue);
  // With one argument only the foreground changes, so the cell keeps blue (1) behind black (0).
  console.SetColor(PcColor::Black);
  console.MoveCursor(1, 1);
  console.Write("x");
  EXPECT_EQ(console.Screen().At(1, 1), (Cell{'x', 0, 1}));
}

TEST_F(TextConsoleTest, ClearScreenFillsAllRowsInTheCurrentColours) {
  // The bottom right cell is written first, as the one that a clearing loop ending too soon would
  // miss.
  console.MoveCursor(25, 80);
  console.Write("x");
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) ASSERT_EQ(console.Screen().At(r, c), (Cell{' ', 15, 0}));
  }
  EXPECT_EQ(console.Screen().cursorRow, 1);
  EXPECT_EQ(console.Screen().cursorColumn, 1);
}

// The third argument hides the cursor with 0 and shows it with 1. Left out, it keeps the last
// state, so the cursor is still hidden after the second move.
TEST_F(TextConsoleTest, MoveCursorRoundsAndKeepsOrSetsVisibility) {
  console.MoveCursor(2.5f, 3.5f, 0);  // halves go to the even neighbour
  EXPECT_EQ(console.Screen().cursorRow, 2);
  EXPECT_EQ(console.Screen().cursorColumn, 4);
  EXPECT_FALSE(console.Screen().cursorVisible);
  console.MoveCursor(25, 1);
  EXPECT_FALSE(console.Screen().cursorVisible);
  console.MoveCursor(25, 1, 1);
  EXPECT_TRUE(console.Screen().cursorVisible);
}

struct BadPosition {
  float row, column;
};

TEST(MoveCursorFailureTest, OutsideTheScreenGoesToTheHandlerAndTheCursorStays) {
  // The check applies to the rounded position: 0.4 becomes row 0 and fails like a plain 0. The
  // other four lie one step outside rows 1 to 25 and columns 1 to 80.
  for (BadPosition p : {BadPosition{0, 1}, BadPosition{26, 1}, BadPosition{1, 0},
                        BadPosition{1, 81}, BadPosition{0.4f, 1}}) {
    // A new console for each position, since the handler ends the run of the one before.
    ScriptedConsole s;
    s.console.MoveCursor(7, 7);
    int calls = 0;
    s.console.SetFailureHandler([&](TextConsole& c) {
      ++calls;
      EXPECT_EQ(c.Screen().cursorRow, 7);
      EXPECT_EQ(c.Screen().cursorColumn, 7);
      c.EndRun();
    });
    EXPECT_TRUE(RunToEnd([&] { s.console.MoveCursor(p.row, p.column); }));
    EXPECT_EQ(calls, 1) << p.row << "," << p.column;
  }
}

TEST_F(TextConsoleTest, AnUnhandledFailureNamesItselfAndWaitsForAKey) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  backend.Press(keys::Enter, 0.1);  // typed during the settling delay: dropped
  backend.Press(Key::Char('x'), 2);
  EXPECT_TRUE(RunToEnd([&] { console.MoveCursor(0, 0); }));
  EXPECT_NE(Text(console.Screen(), 2).find("Ошибка выполнения"), std::string::npos);
  EXPECT_EQ(Text(console.Screen(), 4, 1, 31), "Hit any key to return to system");
  // No key is left, so the early Enter was thrown away and the 'x' was the key that ended the
  // wait.
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(TextConsoleTest, AFailureInsideTheHandlerIsNotHandledAgain) {
  int calls = 0;
  console.SetFailureHandler([&](TextConsole& c) {
    ++calls;
    // This move fails too. The handler must not be entered again, or it would call itself without
    // end; the second failure takes the unhandled way, which waits for the 'x'.
    c.MoveCursor(99, 99);
  });
  backend.Press(Key::Char('x'), 1);
  EXPECT_TRUE(RunToEnd([&] { console.MoveCursor(0, 1); }));
  EXPECT_EQ(calls, 1);
}

// The message stays on row 1, rows 2 and 3 are blank, the notice stands on row 4 and the prompt on
// row 6.
TEST_F(TextConsoleTest, HaltLeavesTheMessageAndTwoBlankRows) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  console.WriteLine("message");
  backend.Press(Key::Char(' '), 1);
  EXPECT_TRUE(RunToEnd([&] { console.Halt(); }));
  EXPECT_EQ(Text(console.Screen(), 1, 1, 7), "message");
  EXPECT_EQ(Text(console.Screen(), 2), std::string(80, ' '));
  EXPECT_EQ(Text(console.Screen(), 3), std::string(80, ' '));
  EXPECT_EQ(Text(console.Screen(), 4, 1, 26), "Работа программы прервана.");
  EXPECT_EQ(Text(console.Screen(), 6, 1, 31), "Hit any key to return to system");
}

// PollKey does not wait: with no key pending it returns an empty string, which differs from the
// NUL that begins an extended key.
TEST_F(TextConsoleTest, PollKeyGivesExtendedKeysAsNulAndScanCode) {
  EXPECT_EQ(console.PollKey(), "");
  backend.Press(keys::Up).Press(Key::Char('a'));
  EXPECT_EQ(console.PollKey(), kUpText);
  EXPECT_EQ(console.PollKey(), "a");
  EXPECT_EQ(console.PollKey(), "");
}

// Every extended key looks the same to a caller of WaitKey, a single NUL. The scan code is gone
// for good, so the next call waits for the 'z' and does not return a leftover.
TEST_F(TextConsoleTest, WaitKeyDropsTheScanCodeOfAnExtendedKey) {
  backend.Press(keys::Down).Press(Key::Char('z'), 1);
  EXPECT_EQ(console.WaitKey(), std::string(1, '\0'));
  EXPECT_EQ(console.WaitKey(), "z");
  EXPECT_GE(console.SteadySeconds(), 1.0);
}

// The pause is counted in whole clock ticks, 18.2 a second: 3 seconds are 54.6 ticks, rounded to
// 55, which last about 3.02 seconds.
TEST_F(TextConsoleTest, PauseOfThreeSecondsLastsFiftyFiveTicks) {
  const double start = console.SteadySeconds();
  console.Pause(3);
  EXPECT_NEAR(console.SteadySeconds() - start, 55 / 18.2, 0.01);
}

// The pause only notices the key and does not take it, so PollKey still finds it.
TEST_F(TextConsoleTest, AKeyEndsThePauseAndStaysForTheNextRead) {
  backend.Press(Key::Char('k'), 1);
  const double start = console.SteadySeconds();
  console.Pause(3);
  EXPECT_NEAR(console.SteadySeconds() - start, 1.0, 0.01);
  EXPECT_EQ(console.PollKey(), "k");
}

// Only a key that arrives during the pause cuts it short. The 'a' was there before the start, so
// the full time passes and the key is still readable.
TEST_F(TextConsoleTest, KeysAlreadyWaitingDoNotEndThePause) {
  backend.Press(Key::Char('a'));
  backend.Advance(0.5);
  const double start = console.SteadySeconds();
  console.Pause(3);
  EXPECT_GT(console.SteadySeconds() - start, 3.0);
  EXPECT_EQ(console.PollKey(), "a");
}

TEST(ClockTest, SecondsSinceMidnightAndTodayText) {
  // The last field is in hundredths, so 25 adds a quarter of a second to 13:05:07.
  ScriptedBackend backend(WallTime{2026, 9, 1, 13, 5, 7, 25});
  TextConsole console(backend);
  EXPECT_FLOAT_EQ(console.SecondsSinceMidnight(), 13 * 3600 + 5 * 60 + 7.25f);
  EXPECT_EQ(console.TodayText(), "09-01-2026");
  backend.SetWallClock(WallTime{2026, 12, 31, 23, 59, 59, 99});
  // From 23:59:59.99 these 0.02 seconds cross midnight. Day, month and year all turn over, and the
  // seconds start again near zero.
  backend.Advance(0.02);
  EXPECT_EQ(console.TodayText(), "01-01-2027");
  EXPECT_LT(console.SecondsSinceMidnight(), 1.0f);
}

TEST(RandomTest, SameSeedSameSequenceAndAlwaysBelowOne) {
  ScriptedConsole a;
  ScriptedConsole b;
  a.console.Randomize(1234.56f);
  b.console.Randomize(1234.56f);
  for (int i = 0; i < 1000; ++i) {
    const float x = a.console.Random();
    ASSERT_EQ(x, b.console.Random());
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
  // Seeds only a hundredth apart must already differ in their first number.
  b.console.Randomize(1234.57f);
  a.console.Randomize(1234.56f);
  EXPECT_NE(a.console.Random(), b.console.Random());
}

}  // namespace
}  // namespace exam
