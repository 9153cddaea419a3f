/*
 * Checks the conversions from PC colours to terminal colours against one table of all sixteen.
 * With 16 or 256 colours a foreground maps straight to its ANSI number, while with 8 the light
 * colours fold onto the dark ones and bold tells them apart.
 */
#include "console/ansi_palette.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

// `ansi8` is `ansi` modulo 8, and `bold8` is set for PC colours 8 to 15. Light blue, PC 9, is ANSI
// 12, which becomes 12 - 8 = 4 with bold.
struct ColorRow {
  int pc;
  const char* name;
  int ansi;   // on a terminal with 16 colours or more
  int ansi8;  // on an 8-colour terminal
  bool bold8;
};

// The PC palette next to the ANSI numbers terminals know.
constexpr ColorRow kRows[] = {
    {0, "black", 0, 0, false},        {1, "blue", 4, 4, false},
    {2, "green", 2, 2, false},        {3, "cyan", 6, 6, false},
    {4, "red", 1, 1, false},          {5, "magenta", 5, 5, false},
    {6, "brown", 3, 3, false},        {7, "light grey", 7, 7, false},
    {8, "dark grey", 8, 0, true},     {9, "light blue", 12, 4, true},
    {10, "light green", 10, 2, true}, {11, "light cyan", 14, 6, true},
    {12, "light red", 9, 1, true},    {13, "light magenta", 13, 5, true},
    {14, "yellow", 11, 3, true},      {15, "white", 15, 7, true},
};

TEST(AnsiPaletteTest, EveryPcColour) {
  for (const ColorRow& row : kRows) {
    const auto pc = static_cast<std::uint8_t>(row.pc);
    EXPECT_EQ(kPcToAnsi[pc], row.ansi) << row.name;
    EXPECT_EQ(ForegroundOnTerminal(pc, 256), (TerminalColor{std::uint8_t(row.ansi), false}))
        << row.name;
    EXPECT_EQ(ForegroundOnTerminal(pc, 16), (TerminalColor{std::uint8_t(row.ansi), false}))
        << row.name;
    EXPECT_EQ(ForegroundOnTerminal(pc, 8), (TerminalColor{std::uint8_t(row.ansi8), row.bold8}))
        << row.name;
  }
}

TEST(AnsiPaletteTest, BackgroundsAreTheEightDarkColours) {
  for (const ColorRow& row : kRows) {
    // Backgrounds carry no bold flag, so a light one becomes its dark partner: PC 4 and 12 both
    // give 1.
    EXPECT_EQ(BackgroundOnTerminal(static_cast<std::uint8_t>(row.pc)), row.ansi8) << row.name;
  }
}

}  // namespace
}  // namespace exam
