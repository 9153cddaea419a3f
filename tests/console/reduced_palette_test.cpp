#include "console/reduced_palette.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace exam {
namespace {

struct Pair {
  std::uint8_t fg;
  std::uint8_t bg;
};

// Pairs that stand side by side on the station's screens, where the first
// must stand out from the second.
struct ApartCase {
  const char* what;
  Pair marked;
  Pair around;
};

constexpr ApartCase kMustDiffer[] = {
    {"the menu bar from the entries", {10, 0}, {15, 5}},
    {"the surname field from its window", {14, 1}, {15, 2}},
    {"the study group field from its window", {15, 1}, {15, 7}},
    {"the marked answer from the others", {14, 3}, {15, 1}},
    {"the lock notice from the results window", {1, 2}, {11, 4}},
    {"a window from the desk", {15, 5}, {1, 3}},
};

TEST(ReducedPaletteTest, WithoutColourWhatMustStandOutDoes) {
  for (const ApartCase& c : kMustDiffer) {
    EXPECT_NE(LookWithoutColor(c.marked.fg, c.marked.bg),
              LookWithoutColor(c.around.fg, c.around.bg))
        << c.what;
  }
}

TEST(ReducedPaletteTest, InEightColoursWhatMustStandOutDoes) {
  for (const ApartCase& c : kMustDiffer) {
    EXPECT_NE(LookInEightColors(c.marked.fg, c.marked.bg),
              LookInEightColors(c.around.fg, c.around.bg))
        << c.what;
  }
}

// Every pair the station writes text in.
constexpr Pair kTextPairs[] = {
    {14, 3}, {15, 5}, {14, 5}, {10, 0}, {15, 2}, {14, 1}, {15, 7}, {15, 1},
    {14, 4}, {15, 4}, {15, 0}, {11, 4}, {1, 2},  {12, 0}, {13, 0}, {7, 0},
};

// A terminal that shows bold no brighter would otherwise lose the text.
TEST(ReducedPaletteTest, InEightColoursTextNeverTakesItsBackgroundsColour) {
  for (const Pair& p : kTextPairs) {
    const EightColorLook look = LookInEightColors(p.fg, p.bg);
    EXPECT_NE(look.fg, look.bg) << int(p.fg) << " on " << int(p.bg);
  }
  // White on light grey, the study group window, is black on light grey.
  EXPECT_EQ(LookInEightColors(15, 7), (EightColorLook{0, 7, false}));
  // The rest are the plain colours, bright ones in bold.
  EXPECT_EQ(LookInEightColors(14, 1), (EightColorLook{3, 4, true}));
  EXPECT_EQ(LookInEightColors(1, 2), (EightColorLook{4, 2, false}));
}

TEST(ReducedPaletteTest, WithoutColourShadowsShowAsAShade) {
  constexpr std::uint8_t kBlock = 219;  // "█"
  constexpr std::uint8_t kShade = 177;  // "▒"
  for (std::uint8_t bg = 1; bg < 8; ++bg) {
    EXPECT_EQ(CharWithoutColor(kBlock, 0, bg), kShade) << int(bg);
    EXPECT_EQ(LookWithoutColor(0, bg), (MonochromeLook{.blockAsShade = true})) << int(bg);
  }
  // A block in a colour, and other characters in black, stay.
  EXPECT_EQ(CharWithoutColor(kBlock, 15, 1), kBlock);
  EXPECT_EQ(CharWithoutColor('A', 0, 3), 'A');
  EXPECT_EQ(CharWithoutColor(' ', 0, 0), ' ');
}

TEST(ReducedPaletteTest, WithoutColourPairsNotInTheTableAreBoldWhenBright) {
  EXPECT_EQ(LookWithoutColor(9, 6), (MonochromeLook{.bold = true}));
  EXPECT_EQ(LookWithoutColor(2, 6), MonochromeLook{});
}

}  // namespace
}  // namespace exam
