/*
 * Checks DrawingSettings in its two starting states: as constructed, and after SetDefaultColors.
 */
#include "ui/drawing_settings.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

TEST(DrawingSettings, StartAllZeroWithNoTitle) {
  const DrawingSettings s;
  for (const ColorPair& colours : {s.Fill, s.Frame, s.Item, s.Mark}) {
    EXPECT_EQ(colours, (ColorPair{PcColor::Black, PcColor::Black}));
  }
  EXPECT_TRUE(s.WindowTitle.empty());
}

// A title set before the call must still be there after it, so that resetting the colours does not
// lose one waiting for the next frame.
TEST(DrawingSettings, SetDefaultColorsSetsTheEightColoursAndLeavesTheTitle) {
  DrawingSettings s;
  s.WindowTitle = "pending";
  SetDefaultColors(s);
  EXPECT_EQ(s.Fill.fg, PcColor::Blue);
  EXPECT_EQ(s.Fill.bg, PcColor::Cyan);
  EXPECT_EQ(s.Frame.fg, PcColor::White);
  EXPECT_EQ(s.Frame.bg, PcColor::Blue);
  EXPECT_EQ(s.Item.fg, PcColor::White);
  EXPECT_EQ(s.Item.bg, PcColor::Blue);
  EXPECT_EQ(s.Mark.fg, PcColor::Blue);
  EXPECT_EQ(s.Mark.bg, PcColor::Cyan);
  EXPECT_EQ(s.WindowTitle, "pending");
}

}  // namespace
}  // namespace exam
