// Keys as the PC keyboard hands them out: a character code, or for a key that
// produces no character, NUL followed by its scan code.
#pragma once

#include <cstdint>
#include <string>

namespace exam {

// What PollKey hands out: "" (no key), one character, or "\0" + scan code.
using KeyText = std::string;

struct Key {
  std::uint8_t code = 0;  // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(std::uint8_t s) { return Key{0, s}; }
  bool IsExtended() const { return code == 0; }
  bool operator==(const Key&) const = default;
};

KeyText ToKeyText(Key key);

namespace scan {
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;
inline constexpr std::uint8_t F1 = 59;  // F1-F10 are 59-68
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
}  // namespace scan

namespace keys {
inline constexpr Key Enter = Key::Char(13);
inline constexpr Key Esc = Key::Char(27);
inline constexpr Key Backspace = Key::Char(8);
inline constexpr Key Space = Key::Char(32);
inline constexpr Key Up = Key::Extended(scan::Up);
inline constexpr Key Down = Key::Extended(scan::Down);
inline constexpr Key Left = Key::Extended(scan::Left);
inline constexpr Key Right = Key::Extended(scan::Right);
inline constexpr Key F1 = Key::Extended(scan::F1);
}  // namespace keys

// Key texts the callers compare with.
inline const KeyText kEnterText = "\r";
inline const KeyText kEscText = "\x1b";
inline const KeyText kBackspaceText = "\b";
inline const KeyText kUpText = std::string("\0H", 2);
inline const KeyText kDownText = std::string("\0P", 2);

}  // namespace exam
