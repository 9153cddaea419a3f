#include "ui/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp866.h"
#include "support/desk_screen.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "ui/drawing_settings.h"
#include "ui/ui_test_support.h"

namespace exam {
namespace {

using fixtures::AllCells;
using fixtures::DeskConsole;
using fixtures::ExpectGoldenScreen;
using fixtures::kDeskCell;
using fixtures::Repeat;
using fixtures::ScriptedConsole;
using fixtures::Text;

// The frame reaches column 80, where a careless write could move the whole screen up. Rows 1 and
// 25 are cleared to white on black first and must stay so; after a scroll the top border would
// stand on row 1. The borders hold 78 line characters, the 80 columns less two corners.
TEST(DrawFrame, DeskFrameFillsRowsTwoToTwentyFourWithoutScrolling) {
  ScriptedConsole t;
  DrawingSettings s;
  t.console.SetColor(PcColor::White, PcColor::Black);
  t.console.ClearScreen();
  s.Frame = {PcColor::Yellow, PcColor::Cyan};
  DrawFrame(t.console, s, 2, 1, 24, 80, FrameOptions{.shadow = false, .singleLine = true});

  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 2), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(Text(screen, 24), "└" + Repeat("─", 78) + "┘");
  EXPECT_EQ(Text(screen, 13), "│" + std::string(78, ' ') + "│");
  EXPECT_TRUE(AllCells(screen, 1, 1, 1, 80, Cell{' ', 15, 0}));
  EXPECT_TRUE(AllCells(screen, 25, 1, 25, 80, Cell{' ', 15, 0}));
  EXPECT_TRUE(AllCells(screen, 3, 2, 23, 79, Cell{' ', 14, 3}));
  EXPECT_EQ(t.console.CurrentFg(), 14);
  EXPECT_EQ(t.console.CurrentBg(), 3);
  ExpectGoldenScreen(screen, "ui_desk_frame");
}

TEST(DrawFrame, ShadowedDoubleFrameWithTitle) {
  // The answers window: the shadow takes column 76 from row 11 and row 23
  // from column 6; the cells right of row 10 and below columns 4 and 5 keep
  // the desk. The title starts at column 34.5 rounded down.
  DeskConsole t;
  t.settings.Frame = {PcColor::White, PcColor::Blue};
  t.settings.WindowTitle = Cp("╡ ОТВЕТЫ ╞");
  DrawFrame(t.console, t.settings, 10, 4, 22, 75);

  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 10, 34, 43), "╡ ОТВЕТЫ ╞");
  // The title is ten cells long and covers columns 34 to 43, so the border must still show right
  // beside it, at 33 and 44.
  EXPECT_EQ(Text(screen, 10, 33, 33), "═");
  EXPECT_EQ(Text(screen, 10, 44, 44), "═");
  EXPECT_TRUE(AllCells(screen, 11, 76, 22, 76, Cell{0xDB, 0, 1}));
  EXPECT_TRUE(AllCells(screen, 23, 6, 23, 76, Cell{0xDB, 0, 1}));
  EXPECT_EQ(screen.At(10, 76), kDeskCell);
  EXPECT_EQ(screen.At(23, 4), kDeskCell);
  EXPECT_EQ(screen.At(23, 5), kDeskCell);
  EXPECT_TRUE(t.settings.WindowTitle.empty());
  EXPECT_EQ(t.console.CurrentFg(), 15);
  EXPECT_EQ(t.console.CurrentBg(), 1);
  ExpectGoldenScreen(screen, "ui_frame_shadow_title");
}

// The shadow is one column at right + 1, from top + 1 to bottom, and one row at bottom + 1, from
// left + 2 to right + 1. For the frame 3, 5 to 7, 20 that is column 21 on rows 4 to 7 and row 8
// from column 7 to 21.
TEST(DrawFrame, ShadowIsBlackOnTheFrameBackgroundAndFrameColoursComeBack) {
  DeskConsole t;
  t.settings.Frame = {PcColor::Yellow, PcColor::Red};
  DrawFrame(t.console, t.settings, 3, 5, 7, 20);

  const ScreenModel& screen = t.console.Screen();
  EXPECT_TRUE(AllCells(screen, 4, 21, 7, 21, Cell{0xDB, 0, 4}));
  EXPECT_TRUE(AllCells(screen, 8, 7, 8, 21, Cell{0xDB, 0, 4}));
  // Each middle row after the first is in the frame colours again.
  EXPECT_TRUE(AllCells(screen, 4, 6, 6, 19, Cell{' ', 14, 4}));
  // The left border and the lower left corner are written after shadow cells of earlier rows, so
  // black left over as the foreground would show here.
  EXPECT_EQ(screen.At(6, 5), (Cell{0xBA, 14, 4}));
  EXPECT_EQ(screen.At(7, 5), (Cell{0xC8, 14, 4}));
}

// Column 31 and row 8 are where the shadow would fall, and must stay desk. The title is set but
// switched off, so it must be neither drawn nor cleared.
TEST(DrawFrame, SingleLineFrameWithoutShadowOrTitle) {
  DeskConsole t;
  t.settings.WindowTitle = Cp("╡ ВОПРОС 1 ╞");
  DrawFrame(t.console, t.settings, 3, 5, 7, 30,
            FrameOptions{.shadow = false, .title = false, .singleLine = true});
  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 3, 5, 30), "┌" + Text(screen, 3, 6, 29) + "┐");
  EXPECT_EQ(Text(screen, 7, 5, 5), "└");
  EXPECT_EQ(Text(screen, 7, 30, 30), "┘");
  EXPECT_TRUE(AllCells(screen, 4, 31, 8, 31, kDeskCell));
  EXPECT_TRUE(AllCells(screen, 8, 1, 8, 80, kDeskCell));
  EXPECT_EQ(t.settings.WindowTitle, Cp("╡ ВОПРОС 1 ╞"));
  ExpectGoldenScreen(screen, "ui_frame_single_plain");
}

// A title is used up by the frame that draws it. The first frame has titles off: columns 6 to 74
// are 69 unbroken line characters and the title survives. The second frame draws it and leaves the
// setting empty.
TEST(DrawFrame, SuppressedTitleStaysPendingForTheNextTitledFrame) {
  DeskConsole t;
  const std::string title = Cp("╡ ВОПРОС 2 ╞");
  t.settings.WindowTitle = title;
  DrawFrame(t.console, t.settings, 3, 5, 7, 75, FrameOptions{.title = false});
  EXPECT_EQ(Text(t.console.Screen(), 3, 6, 74), Repeat("═", 69));
  EXPECT_EQ(t.settings.WindowTitle, title);

  DrawFrame(t.console, t.settings, 3, 5, 7, 75);
  // 5 + (75 - 5 - 12) / 2 = 34
  EXPECT_EQ(Text(t.console.Screen(), 3, 34, 45), "╡ ВОПРОС 2 ╞");
  EXPECT_TRUE(t.settings.WindowTitle.empty());
}

// With no title pending, the title option must make no difference to a single cell, so two
// consoles that differ in nothing else are compared whole.
TEST(DrawFrame, EmptyTitleWritesNothingOverTheTopBorder) {
  DeskConsole a;
  DeskConsole b;
  DrawFrame(a.console, a.settings, 3, 5, 7, 75);
  DrawFrame(b.console, b.settings, 3, 5, 7, 75, FrameOptions{.title = false});
  EXPECT_EQ(a.console.Screen().cells, b.console.Screen().cells);
}

// The smallest frames: two columns wide, where nothing lies between the borders, and two rows
// high, where the bottom border follows the top one directly. A loop or a repeat count that
// assumes at least one cell would show up here.
TEST(DrawFrame, FramesWithoutInteriorOrMiddleRows) {
  DeskConsole t;
  DrawFrame(t.console, t.settings, 3, 10, 6, 11,
            FrameOptions{.shadow = false});  // right = left + 1
  DrawFrame(t.console, t.settings, 10, 20, 11, 30,
            FrameOptions{.shadow = false, .singleLine = true});  // bottom = top + 1
  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 3, 10, 11), "╔╗");
  EXPECT_EQ(Text(screen, 4, 10, 11), "║║");
  EXPECT_EQ(Text(screen, 5, 10, 11), "║║");
  EXPECT_EQ(Text(screen, 6, 10, 11), "╚╝");
  EXPECT_EQ(Text(screen, 10, 20, 21), "┌─");
  EXPECT_EQ(Text(screen, 10, 30, 30), "┐");
  EXPECT_EQ(Text(screen, 11, 20, 21), "└─");
  EXPECT_EQ(Text(screen, 11, 30, 30), "┘");
  EXPECT_TRUE(AllCells(screen, 12, 1, 12, 80, kDeskCell));
  ExpectGoldenScreen(screen, "ui_frame_narrow");
}

// Past the right edge a frame, its shadow and its title are cut at column 80
// instead of running on into the next row.
TEST(DrawFrame, RunningPastColumnEightyIsCutAtTheEdge) {
  DeskConsole t;
  t.settings.WindowTitle = "ABCDEFGHIJ";
  DrawFrame(t.console, t.settings, 3, 70, 6, 85);
  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 3, 70, 70), "╔");
  // The title's ten letters would take columns 72 to 81, so J falls off the edge.
  EXPECT_EQ(Text(screen, 3, 72, 80), "ABCDEFGHI");  // 70 + (85 - 70 - 10) / 2 = 72.5
  // The shadow row starts at left + 2 = 72 and would run to 86; nine cells are left up to column
  // 80.
  EXPECT_EQ(Text(screen, 7, 72, 80), "█████████");
  // Cells running on past the edge would land at the start of the next rows, which must still be
  // desk.
  EXPECT_TRUE(AllCells(screen, 4, 1, 8, 69, kDeskCell));
  EXPECT_TRUE(AllCells(screen, 8, 1, 8, 80, kDeskCell));
}

// Below the screen MoveCursor fails, as everywhere: the shadow row of a frame
// ending on row 25 goes to the failure handler.
TEST(DrawFrame, ShadowBelowTheLastRowIsAConsoleFailure) {
  DeskConsole t;
  struct Failed {};
  // The handler throws a type local to this test, so the expectation cannot be met by some other
  // exception.
  t.console.SetFailureHandler([](TextConsole&) { throw Failed{}; });
  EXPECT_THROW(DrawFrame(t.console, t.settings, 22, 5, 25, 30), Failed);
  // The same frame without its shadow ends on row 25 and needs no row 26.
  EXPECT_NO_THROW(DrawFrame(t.console, t.settings, 22, 5, 25, 30, FrameOptions{.shadow = false}));
}

// The surroundings are white on magenta, so a cell written one row or column too far would be seen
// on any of the four sides. The fill colours stay current after the call.
TEST(ClearArea, BlanksTheRectangleInFillColoursAndHidesTheCursor) {
  ScriptedConsole t;
  DrawingSettings s;
  s.Fill = {PcColor::Blue, PcColor::Cyan};
  t.console.SetColor(PcColor::White, PcColor::Magenta);
  t.console.ClearScreen();
  ClearArea(t.console, s, 5, 16, 21, 70);
  const ScreenModel& screen = t.console.Screen();
  EXPECT_TRUE(AllCells(screen, 5, 16, 21, 70, kDeskCell));
  EXPECT_TRUE(AllCells(screen, 4, 1, 4, 80, Cell{' ', 15, 5}));
  EXPECT_TRUE(AllCells(screen, 22, 1, 22, 80, Cell{' ', 15, 5}));
  EXPECT_TRUE(AllCells(screen, 5, 15, 21, 15, Cell{' ', 15, 5}));
  EXPECT_TRUE(AllCells(screen, 5, 71, 21, 71, Cell{' ', 15, 5}));
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(t.console.CurrentFg(), 1);
  EXPECT_EQ(t.console.CurrentBg(), 3);
}

// An empty area still sets the colours, but unlike a real one it leaves the cursor visible.
TEST(ClearArea, BottomAboveTopWritesNothingButSetsTheColours) {
  ScriptedConsole t;
  DrawingSettings s;
  s.Fill = {PcColor::Green, PcColor::Brown};
  // A copy, not a reference, so that the call below cannot change what it is compared with.
  const ScreenModel before = t.console.Screen();
  ClearArea(t.console, s, 10, 5, 9, 20);
  EXPECT_EQ(t.console.Screen().cells, before.cells);
  EXPECT_TRUE(t.console.Screen().cursorVisible);
  EXPECT_EQ(t.console.CurrentFg(), 2);
  EXPECT_EQ(t.console.CurrentBg(), 6);
}

// Sixteen columns are asked for and six fit. If the other ten ran on from row 3, they would land
// on row 4 from column 1, which must still hold default cells.
TEST(ClearArea, StopsAtColumnEighty) {
  ScriptedConsole t;
  DrawingSettings s;
  SetDefaultColors(s);
  ClearArea(t.console, s, 3, 75, 4, 90);
  EXPECT_TRUE(AllCells(t.console.Screen(), 3, 75, 4, 80, kDeskCell));
  EXPECT_TRUE(AllCells(t.console.Screen(), 4, 1, 5, 74, Cell{}));
}

struct CenterCase {
  int left, right, row;
  const char* utf8;
  int column;
};

// The column is left + (right - left - length) / 2, rounded down. For 31, 48 and 15 characters
// that is 31 + 2 / 2 = 32. When the text is wider than the space the half is negative: 11 + (1 -
// 4) / 2 = 9.5 gives 9, where dividing the integers would drop the fraction towards zero and give
// 10.
TEST(CenterText, StartsAtTheRoundedDownColumn) {
  const CenterCase cases[] = {
      {31, 48, 12, "Загрузка данных", 32},
      {18, 62, 11, "Ответ НЕ ЗАСЧИТАН!", 31},
      {1, 10, 5, "abcdef", 2},  // 2.5 rounds down
      {2, 11, 5, "abcdef", 3},  // 3.5 rounds down, not to the even 4
      {11, 12, 5, "abcd", 9},   // 9.5 rounds down, towards minus infinity
  };
  for (const CenterCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    // A fresh console for each case, since several write on the same row and the whole row is
    // searched for text.
    ScriptedConsole t;
    t.console.SetColor(PcColor::LightCyan, PcColor::Red);
    // The length must be counted in CP866, one byte a cell; in UTF-8 a Cyrillic letter takes two
    // bytes.
    const std::string text = Cp(c.utf8);
    CenterText(t.console, c.left, c.right, c.row, text);
    const ScreenModel& screen = t.console.Screen();
    const int row = c.row;
    EXPECT_EQ(fixtures::SpanOnRow(screen, row, Cell{}),
              (fixtures::Span{c.column, c.column + static_cast<int>(text.size()) - 1}));
    EXPECT_EQ(screen.At(row, c.column), (Cell{static_cast<std::uint8_t>(text[0]), 11, 4}));
    // The line end after the text.
    EXPECT_EQ(screen.cursorRow, row + 1);
    EXPECT_EQ(screen.cursorColumn, 1);
  }
}

}  // namespace
}  // namespace exam
