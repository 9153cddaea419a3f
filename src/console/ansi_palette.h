// The PC's 16 text colours as a terminal shows them. The PC numbers its
// colours with blue in bit 0 and red in bit 2; ANSI terminals the other way
// round, so the two bits swap. Bit 3 (bright) means the same in both.
#pragma once

#include <array>
#include <cstdint>

namespace exam {

// ANSI colour number of each PC colour, indexed by the PC number.
inline constexpr std::array<std::uint8_t, 16> kPcToAnsi = {
    0,   // 0 black
    4,   // 1 blue
    2,   // 2 green
    6,   // 3 cyan
    1,   // 4 red
    5,   // 5 magenta
    3,   // 6 brown: ANSI yellow, which terminals show dark
    7,   // 7 light grey
    8,   // 8 dark grey
    12,  // 9 light blue
    10,  // 10 light green
    14,  // 11 light cyan
    9,   // 12 light red
    13,  // 13 light magenta
    11,  // 14 yellow
    15,  // 15 white
};

// A colour the way a terminal is asked for it.
struct TerminalColor {
  std::uint8_t color = 0;  // ANSI colour number
  bool bold = false;       // stands in for brightness on an 8-colour terminal
  bool operator==(const TerminalColor&) const = default;
};

// The foreground for PC colour pc (0-15) on a terminal with `colors` colours:
// 8-15 are the terminal's bright colours where it has 16 or more, otherwise
// the plain colour in bold.
TerminalColor ForegroundOnTerminal(std::uint8_t pc, int colors);

// The background for PC colour pc. Backgrounds 8-15 show as 0-7, as on a PC
// whose attribute bit 7 means blinking (the blinking itself is left out).
std::uint8_t BackgroundOnTerminal(std::uint8_t pc);

}  // namespace exam
