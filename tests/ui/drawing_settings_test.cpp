#include "ui/drawing_settings.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

TEST(DrawingSettings, StartAllZeroWithNoTitle) {
  const DrawingSettings s;
  for (float colour :
       {s.FillFg, s.FillBg, s.FrameFg, s.FrameBg, s.ItemFg, s.ItemBg, s.MarkFg, s.MarkBg}) {
    EXPECT_EQ(colour, 0);
  }
  EXPECT_TRUE(s.WindowTitle.empty());
}

TEST(DrawingSettings, SetDefaultColorsSetsTheEightColoursAndLeavesTheTitle) {
  DrawingSettings s;
  s.WindowTitle = "pending";
  SetDefaultColors(s);
  EXPECT_EQ(s.FillFg, 1);
  EXPECT_EQ(s.FillBg, 3);
  EXPECT_EQ(s.FrameFg, 15);
  EXPECT_EQ(s.FrameBg, 1);
  EXPECT_EQ(s.ItemFg, 15);
  EXPECT_EQ(s.ItemBg, 1);
  EXPECT_EQ(s.MarkFg, 1);
  EXPECT_EQ(s.MarkBg, 3);
  EXPECT_EQ(s.WindowTitle, "pending");
}

}  // namespace
}  // namespace exam
