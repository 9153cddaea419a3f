/*
 * Runs the opening and closing effects of windows on a scripted console over the bare desk and
 * checks the recorded steps as well as the screen left at the end. A test sets the frame colours
 * or title in the settings, turns on recording and calls the effect, then reads the captured
 * screens in order. Tests of closing open their window before recording starts, so the frames they
 * count belong to the closing alone. Most checks reduce a row to the span of columns that differ
 * from the desk cell.
 */
#include "ui/window_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/desk_screen.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "ui/frame.h"
#include "ui/ui_test_support.h"

namespace exam {
namespace {

using fixtures::AllCells;
using fixtures::DeskConsole;
using fixtures::ExpectGoldenScreen;
using fixtures::kDeskCell;
using fixtures::Span;
using fixtures::SpanOnRow;
using fixtures::Text;

// Codes as a screen cell stores them. Text returns UTF-8 instead, so checks made through it
// compare with glyphs such as "╔".
constexpr std::uint8_t kTopLeft = 0xC9;     // ╔
constexpr std::uint8_t kTopRight = 0xBB;    // ╗
constexpr std::uint8_t kBottomLeft = 0xC8;  // ╚
constexpr std::uint8_t kBlock = 0xDB;       // █

// The desk as it is before any window opens.
ScreenModel BareDesk() { return DeskConsole().console.Screen(); }

// True when the screen shows, on the desk, exactly one shadowed double frame
// on rows top..bottom and columns from..to (its inside not looked at).
void ExpectLoneFrame(const ScreenModel& screen, int top, int bottom, Span span) {
  // The shadow starts one row below the top, so the span of the top row is exactly the frame. The
  // lower rows reach one column further.
  EXPECT_EQ(SpanOnRow(screen, top, kDeskCell), span) << "top row";
  EXPECT_EQ(screen.At(top, span.from).ch, kTopLeft);
  EXPECT_EQ(screen.At(top, span.to).ch, kTopRight);
  EXPECT_EQ(screen.At(bottom, span.from).ch, kBottomLeft);
  for (int r = top + 1; r <= bottom; ++r) {
    EXPECT_EQ(SpanOnRow(screen, r, kDeskCell), (Span{span.from, span.to + 1})) << "row " << r;
    EXPECT_EQ(screen.At(r, span.to + 1).ch, kBlock) << "shadow on row " << r;
  }
  // The shadow under the frame is shifted two columns right and ends one past the right edge: a
  // frame on columns 38 to 40 gives 40 to 41 here.
  EXPECT_EQ(SpanOnRow(screen, bottom + 1, kDeskCell), (Span{span.from + 2, span.to + 1}));
  // A shadow cell is a full block in colour 0 that keeps the frame's background, read here from
  // the top left corner.
  EXPECT_TRUE(AllCells(screen, bottom + 1, span.from + 2, bottom + 1, span.to + 1,
                       Cell{kBlock, 0, screen.At(top, span.from).bg}));
  // Rows above the frame and below its shadow must be untouched desk, which catches leftovers of
  // an earlier, larger drawing.
  for (int r = 1; r <= kRows; ++r) {
    if (r < top || r > bottom + 1) {
      EXPECT_TRUE(AllCells(screen, r, 1, r, kColumns, kDeskCell)) << "row " << r;
    }
  }
}

// One window: the rectangle asked for, the colours, the expected outcome of opening and the call
// that removes it. Coordinates count from 1 and include both edges.
struct WindowCase {
  const char* name;
  int top, left, bottom, right;
  int frameFg, frameBg;
  // The column where the right edge really ends, which can lie past right: the menu asks for 62
  // and ends at 64, while the loading notice asks for 49 and stays there.
  int finalRight;
  int frames;
  bool closeWithClearArea;  // else CloseWindow
  // Rectangle passed to the closing call, not always the opening one. It has to take the shadow
  // away too: the menu's frame ends at row 20 and column 64, and its clear goes to row 21 and
  // column 70. The last notice opens with right 62 but closes with 64, because its shadow stands
  // in column 66 and the first closing step clears two columns past right.
  int closeTop, closeLeft, closeBottom, closeRight;
};

// The windows of the station, in their own colours, and how each goes away.
const WindowCase kWindows[] = {
    {"menu", 5, 17, 20, 62, 15, 5, 64, 13, true, 5, 16, 21, 70},
    {"surname", 8, 16, 10, 61, 15, 2, 63, 13, true, 5, 5, 20, 75},
    {"group", 13, 14, 15, 63, 15, 7, 65, 14, true, 5, 5, 20, 75},
    {"instructions", 7, 9, 17, 71, 14, 4, 72, 17, false, 7, 9, 17, 71},
    {"results", 9, 5, 14, 75, 11, 4, 76, 19, false, 9, 5, 14, 75},
    {"loading", 10, 30, 14, 49, 15, 5, 49, 6, false, 10, 30, 14, 49},
    {"not_counted", 10, 18, 12, 62, 15, 4, 65, 13, false, 10, 18, 12, 64},
};

TEST(OpenWindow, StationWindowsGrowToTheirFinalColumnsAndCloseToTheDesk) {
  for (const WindowCase& w : kWindows) {
    SCOPED_TRACE(w.name);
    // A fresh console for each window, so leftovers or colours of one case cannot reach the next.
    DeskConsole t;
    t.settings.Frame = {static_cast<PcColor>(w.frameFg), static_cast<PcColor>(w.frameBg)};
    t.backend.RecordEffectFrames(true);
    OpenWindow(t.console, t.settings, w.top, w.left, w.bottom, w.right);

    const auto& frames = t.backend.EffectFrames();
    // A wrong count ends the whole test, so the windows after this one are not tried.
    ASSERT_EQ(static_cast<int>(frames.size()), w.frames);
    const int top = w.top;
    const int bottom = w.bottom;
    // Every frame stands alone on the desk: each one, with its shadow, lies
    // inside the next, so nothing of an earlier one shows. The first is
    // three columns wide.
    Span previous{};
    for (std::size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const Span span = SpanOnRow(frames[i], top, kDeskCell);
      ExpectLoneFrame(frames[i], top, bottom, span);
      if (i == 0) {
        EXPECT_EQ(span.to - span.from, 2);
      } else {
        // Edges may stay but not both: the last menu step keeps the left edge at 17 and moves only
        // the right one, from 63 to 64.
        EXPECT_TRUE(span.from <= previous.from && span.to >= previous.to && span != previous);
      }
      previous = span;
    }
    EXPECT_EQ(previous, (Span{w.left, w.finalRight}));
    EXPECT_TRUE(AllCells(
        t.console.Screen(), top + 1, w.left + 1, bottom - 1, w.finalRight - 1,
        Cell{' ', static_cast<std::uint8_t>(w.frameFg), static_cast<std::uint8_t>(w.frameBg)}));
    // Opening leaves the frame's colours current, so text written next matches the window.
    EXPECT_EQ(t.console.CurrentFg(), w.frameFg);
    EXPECT_EQ(t.console.CurrentBg(), w.frameBg);
    ExpectGoldenScreen(t.console.Screen(), std::string("ui_window_") + w.name);

    if (w.closeWithClearArea) {
      ClearArea(t.console, t.settings, w.closeTop, w.closeLeft, w.closeBottom, w.closeRight);
    } else {
      CloseWindow(t.console, t.settings, w.closeTop, w.closeLeft, w.closeBottom, w.closeRight);
    }
    // Only cells are compared; the cursor and the current colours are outside this check.
    EXPECT_EQ(t.console.Screen().cells, BareDesk().cells);
  }
}

TEST(OpenWindow, MenuWindowFramesFollowTheCentreOutwards) {
  DeskConsole t;
  t.backend.RecordEffectFrames(true);
  OpenWindow(t.console, t.settings, 5, 17, 20, 62);
  // The middle of 17 and 62 is 39 in whole numbers, hence a first frame of 38 to 40. The second
  // step moves the left edge by one and the right by three, later ones move both by two, and the
  // last moves the right edge alone.
  const std::vector<Span> expected = {{38, 40}, {37, 43}, {35, 45}, {33, 47}, {31, 49},
                                      {29, 51}, {27, 53}, {25, 55}, {23, 57}, {21, 59},
                                      {19, 61}, {17, 63}, {17, 64}};
  const auto& frames = t.backend.EffectFrames();
  ASSERT_EQ(frames.size(), expected.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Row 5 is the top row, free of shadow, so the spans are the frame's own edges.
    EXPECT_EQ(SpanOnRow(frames[i], 5, kDeskCell), expected[i]) << "frame " << i + 1;
  }
}

TEST(OpenWindow, TitleAppearsOnlyOnTheLastFrame) {
  DeskConsole t;
  t.settings.Frame = {PcColor::LightCyan, PcColor::Red};
  t.settings.WindowTitle = Cp("╡ РЕЗУЛЬТАТЫ ╞");
  t.backend.RecordEffectFrames(true);
  OpenWindow(t.console, t.settings, 9, 5, 14, 75);

  const auto& frames = t.backend.EffectFrames();
  ASSERT_EQ(frames.size(), 19u);
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const Span span = SpanOnRow(frames[i], 9, kDeskCell);
    // The plain line must fill everything between the corners, one "═" in the first frame.
    EXPECT_EQ(Text(frames[i], 9, span.from + 1, span.to - 1),
              fixtures::Repeat("═", span.to - span.from - 1))
        << "frame " << i + 1;
  }
  EXPECT_EQ(Text(frames.back(), 9, 33, 46), "╡ РЕЗУЛЬТАТЫ ╞");
  // The title is 14 columns wide and fills 33 to 46; the line on either side of it shows that it
  // is neither shifted nor padded.
  EXPECT_EQ(Text(frames.back(), 9, 32, 32), "═");
  EXPECT_EQ(Text(frames.back(), 9, 47, 47), "═");
  EXPECT_EQ(frames.back().At(9, 33), (Cell{0xB5, 11, 4}));
  // Opening uses the title up, so the next window does not inherit it.
  EXPECT_TRUE(t.settings.WindowTitle.empty());
}

TEST(OpenWindow, NarrowWindowDrawsTheFirstAndTheLastFrameOnly) {
  DeskConsole t;
  t.backend.RecordEffectFrames(true);
  OpenWindow(t.console, t.settings, 5, 10, 8, 13);  // right - left = 3
  const auto& frames = t.backend.EffectFrames();
  ASSERT_EQ(frames.size(), 2u);
  // The first frame is three columns wide even here, and its shadow in column 13 is then covered
  // by the right edge of the second.
  EXPECT_EQ(SpanOnRow(frames[0], 5, kDeskCell), (Span{10, 12}));
  ExpectLoneFrame(frames[1], 5, 8, Span{10, 13});
}

// The instructions window: the left edge moves two columns a step, the right
// one four at the first step and two after; what each step clears is desk.
TEST(CloseWindow, InstructionsWindowNarrowsStepByStep) {
  DeskConsole t;
  t.settings.Frame = {PcColor::Yellow, PcColor::Red};
  OpenWindow(t.console, t.settings, 7, 9, 17, 71);
  t.backend.RecordEffectFrames(true);
  // Set after opening, which would have emptied it; closing must leave it for the next window.
  t.settings.WindowTitle = "pending";
  CloseWindow(t.console, t.settings, 7, 9, 17, 71);

  struct Step {
    int number;
    Span leftClear, rightClear, frame;
  };
  // At step n the frame spans 9 + 2n to 70 - 2n, so step 14 gives 37 to 42. The right clear starts
  // at 74 - 2n, which is 46 there.
  const Step steps[] = {
      {1, {9, 11}, {72, 73}, {11, 68}},   {2, {11, 13}, {70, 71}, {13, 66}},
      {3, {13, 15}, {68, 69}, {15, 64}},  {14, {35, 37}, {46, 47}, {37, 42}},
      {15, {37, 39}, {44, 45}, {39, 40}},
  };
  const auto& frames = t.backend.EffectFrames();
  // Fifteen narrowing steps and one last clear that removes the smallest frame.
  ASSERT_EQ(frames.size(), 16u);
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(s.number));
    const ScreenModel& screen = frames[s.number - 1];
    // The frame covers the last column of the left clear.
    EXPECT_TRUE(AllCells(screen, 7, s.leftClear.from, 18, s.leftClear.to - 1, kDeskCell));
    EXPECT_TRUE(AllCells(screen, 7, s.rightClear.from, 18, s.rightClear.to, kDeskCell));
    EXPECT_EQ(screen.At(7, s.frame.from), (Cell{kTopLeft, 14, 4}));
    EXPECT_EQ(screen.At(7, s.frame.to), (Cell{kTopRight, 14, 4}));
    EXPECT_EQ(screen.At(17, s.frame.from).ch, kBottomLeft);
    EXPECT_EQ(screen.At(18, s.frame.to + 1).ch, kBlock);
    // Only the left edge is compared, since pieces of the previous top line can remain to the
    // right of the new corner: at step 1 the corner is at 68 and the clear starts at 72.
    EXPECT_EQ(SpanOnRow(screen, 7, kDeskCell).from, s.frame.from);
  }
  EXPECT_EQ(frames.back().cells, BareDesk().cells);
  EXPECT_EQ(t.settings.WindowTitle, "pending");
  // Closing returns to the desk's colours, blue on cyan, and not to those of the window.
  EXPECT_EQ(t.console.CurrentFg(), 1);
  EXPECT_EQ(t.console.CurrentBg(), 3);
  EXPECT_FALSE(t.console.Screen().cursorVisible);
}

TEST(CloseWindow, NotCountedNoticeFirstStepLeavesAnOlderStripForOneStep) {
  DeskConsole t;
  t.settings.Frame.bg = PcColor::Red;
  OpenWindow(t.console, t.settings, 10, 18, 12, 62);
  t.backend.RecordEffectFrames(true);
  CloseWindow(t.console, t.settings, 10, 18, 12, 64);

  const auto& frames = t.backend.EffectFrames();
  ASSERT_FALSE(frames.empty());
  const ScreenModel& first = frames.front();
  EXPECT_TRUE(AllCells(first, 10, 18, 13, 19, kDeskCell));
  // Column 65 held the right edge of the opened window and column 66 its shadow.
  EXPECT_TRUE(AllCells(first, 10, 65, 13, 66, kDeskCell));
  EXPECT_EQ(Text(first, 10, 20, 20), "╔");
  // The new corner is at 61, and columns 62 to 64 still show the old top line, which this step
  // does not clear.
  EXPECT_EQ(Text(first, 10, 61, 64), "╗═══");
  // The opened window's shadow still stands in column 21 and columns 63-64.
  EXPECT_EQ(Text(first, 13, 21, 64), fixtures::Repeat("█", 44));
  ExpectGoldenScreen(first, "ui_close_not_counted_step1");
  EXPECT_EQ(frames.back().cells, BareDesk().cells);
}

TEST(CloseWindow, LoadingNoticeTakesFourStepsDownToAFrameWithoutInterior) {
  DeskConsole t;
  t.settings.Frame = {PcColor::White, PcColor::Magenta};
  OpenWindow(t.console, t.settings, 10, 30, 14, 49);
  t.backend.RecordEffectFrames(true);
  CloseWindow(t.console, t.settings, 10, 30, 14, 49);

  const Span expected[] = {{32, 45}, {34, 43}, {36, 41}, {38, 39}};
  const auto& frames = t.backend.EffectFrames();
  ASSERT_EQ(frames.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames[i].At(10, expected[i].from).ch, kTopLeft) << "step " << i + 1;
    EXPECT_EQ(frames[i].At(10, expected[i].to).ch, kTopRight) << "step " << i + 1;
    EXPECT_EQ(SpanOnRow(frames[i], 10, kDeskCell).from, expected[i].from);
  }
  // In the last step the two sides stand in neighbouring columns, with nothing between them.
  EXPECT_EQ(Text(frames[3], 12, 38, 39), "║║");
  EXPECT_EQ(frames.back().cells, BareDesk().cells);
}

TEST(CloseWindow, NarrowWindowIsOnlyCleared) {
  DeskConsole t;
  // A black screen makes the cleared cells visible; on the desk they would look the same as their
  // surroundings.
  t.console.SetColor(PcColor::LightGray, PcColor::Black);
  t.console.ClearScreen();
  t.backend.RecordEffectFrames(true);
  CloseWindow(t.console, t.settings, 5, 10, 8, 15);  // right - left = 5
  ASSERT_EQ(t.backend.EffectFrames().size(), 1u);
  const ScreenModel& screen = t.console.Screen();
  // The clear goes one row below bottom, to row 9, where a shadow would lie, but stops at column
  // 15.
  EXPECT_TRUE(AllCells(screen, 5, 10, 9, 15, kDeskCell));
  for (int r = 1; r <= kRows; ++r) {
    const Span span = SpanOnRow(screen, r, Cell{' ', 7, 0});
    // An empty span means that the row is still wholly black, so nothing outside the rectangle was
    // touched.
    const Span expected = (r >= 5 && r <= 9) ? Span{10, 15} : Span{};
    EXPECT_EQ(span, expected) << "row " << r;
  }
}

}  // namespace
}  // namespace exam
