// The station's colour pairs on terminals with 8 colours or none. Where the
// PC tells two things apart by colour alone (the menu bar from the entries,
// the marked answer from the others, an input field from its window), these
// looks keep them apart with what such a terminal has: bold and reverse.
#pragma once

#include <cstdint>

namespace exam {

// A cell on a terminal without colour.
struct MonochromeLook {
  bool bold = false;
  bool reverse = false;
  // A shadow block shows as a shade: its black is the terminal's own
  // background, which would hide the shadow beside a normal window and
  // join it to a reverse one.
  bool blockAsShade = false;
  bool operator==(const MonochromeLook&) const = default;
};

// A cell on an 8-colour terminal: ANSI colours 0-7, bold for brightness.
struct EightColorLook {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool bold = false;
  bool operator==(const EightColorLook&) const = default;
};

// The look of PC foreground fg (0-15) on PC background bg (0-7; 8-15 count
// as 0-7).
MonochromeLook LookWithoutColor(std::uint8_t fg, std::uint8_t bg);
EightColorLook LookInEightColors(std::uint8_t fg, std::uint8_t bg);

// The CP866 character a terminal without colour shows for ch in that pair:
// a shadow block becomes the medium shade "▒", anything else stays.
std::uint8_t CharWithoutColor(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg);

}  // namespace exam
