// The sixteen colours of the PC text screen, by their usual names; a cell
// holds each as its number 0 to 15.
#pragma once

#include <cstdint>

namespace exam {

enum class PcColor : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

// Text in fg on bg.
struct ColorPair {
  PcColor fg = PcColor::Black;
  PcColor bg = PcColor::Black;
  friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

}  // namespace exam
