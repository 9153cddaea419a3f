// What terminals send for the keys of a PC keyboard, and the PC key codes
// those keys stand for. Tables only; KeyDecoder reads them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/key.h"

namespace exam {

// No key: a combination the PC keyboard does not report.
inline constexpr Key kNoKey{0, 0};

// A key's PC codes alone and with each modifier. Like the PC BIOS, Alt wins
// over Ctrl and Ctrl over Shift when several are held.
struct PcKeyCodes {
  Key plain;
  Key shift;
  Key ctrl;
  Key alt;
};

constexpr PcKeyCodes Extended(std::uint8_t plain, std::uint8_t shift, std::uint8_t ctrl,
                              std::uint8_t alt) {
  return {Key::Extended(plain), Key::Extended(shift), Key::Extended(ctrl), Key::Extended(alt)};
}

// A keypad key in application mode: its character, with Shift only.
constexpr PcKeyCodes KeypadChar(char c) {
  const Key key = Key::Char(static_cast<std::uint8_t>(c));
  return {key, key, kNoKey, kNoKey};
}

namespace pc {
inline constexpr PcKeyCodes Up = Extended(72, 72, 141, 152);
inline constexpr PcKeyCodes Down = Extended(80, 80, 145, 160);
inline constexpr PcKeyCodes Left = Extended(75, 75, 115, 155);
inline constexpr PcKeyCodes Right = Extended(77, 77, 116, 157);
inline constexpr PcKeyCodes Home = Extended(71, 71, 119, 151);
inline constexpr PcKeyCodes End = Extended(79, 79, 117, 159);
inline constexpr PcKeyCodes PgUp = Extended(73, 73, 132, 153);
inline constexpr PcKeyCodes PgDn = Extended(81, 81, 118, 161);
inline constexpr PcKeyCodes Ins = Extended(82, 82, 146, 162);
inline constexpr PcKeyCodes Del = Extended(83, 83, 147, 163);
inline constexpr PcKeyCodes BackTab = Extended(15, 15, 148, 165);
// F1-F10: 59-68 alone, 84-93 with Shift, 94-103 with Ctrl, 104-113 with Alt.
constexpr PcKeyCodes F(int n) {
  if (n == 11) return Extended(133, 135, 137, 139);
  if (n == 12) return Extended(134, 136, 138, 140);
  const auto i = static_cast<std::uint8_t>(n - 1);
  return Extended(59 + i, 84 + i, 94 + i, 104 + i);
}
}  // namespace pc

// A sequence as it follows ESC, without its modifier parameter: "[1;5A"
// (Ctrl+Up) is looked up as "[A" with modifier 5, "[5;3~" as "[5~".
struct KeySequence {
  std::string_view body;
  PcKeyCodes codes;
};

inline constexpr std::array kKeySequences = {
    // Cursor keys in normal and in application cursor-key mode.
    KeySequence{"[A", pc::Up},
    KeySequence{"OA", pc::Up},
    KeySequence{"[B", pc::Down},
    KeySequence{"OB", pc::Down},
    KeySequence{"[C", pc::Right},
    KeySequence{"OC", pc::Right},
    KeySequence{"[D", pc::Left},
    KeySequence{"OD", pc::Left},
    // Home and End: xterm in both modes, then the VT220 style of the Linux
    // console and rxvt.
    KeySequence{"[H", pc::Home},
    KeySequence{"OH", pc::Home},
    KeySequence{"[1~", pc::Home},
    KeySequence{"[7~", pc::Home},
    KeySequence{"[F", pc::End},
    KeySequence{"OF", pc::End},
    KeySequence{"[4~", pc::End},
    KeySequence{"[8~", pc::End},
    KeySequence{"[2~", pc::Ins},
    KeySequence{"[3~", pc::Del},
    KeySequence{"[5~", pc::PgUp},
    KeySequence{"[6~", pc::PgDn},
    // F1-F4: xterm sends SS3 P-S alone and CSI 1;m P-S with modifiers; rxvt
    // sends CSI 11~-14~; the Linux console CSI [A-[E for F1-F5.
    KeySequence{"OP", pc::F(1)},
    KeySequence{"OQ", pc::F(2)},
    KeySequence{"OR", pc::F(3)},
    KeySequence{"OS", pc::F(4)},
    KeySequence{"[P", pc::F(1)},
    KeySequence{"[Q", pc::F(2)},
    KeySequence{"[R", pc::F(3)},
    KeySequence{"[S", pc::F(4)},
    KeySequence{"[11~", pc::F(1)},
    KeySequence{"[12~", pc::F(2)},
    KeySequence{"[13~", pc::F(3)},
    KeySequence{"[14~", pc::F(4)},
    KeySequence{"[[A", pc::F(1)},
    KeySequence{"[[B", pc::F(2)},
    KeySequence{"[[C", pc::F(3)},
    KeySequence{"[[D", pc::F(4)},
    KeySequence{"[[E", pc::F(5)},
    KeySequence{"[15~", pc::F(5)},
    KeySequence{"[17~", pc::F(6)},
    KeySequence{"[18~", pc::F(7)},
    KeySequence{"[19~", pc::F(8)},
    KeySequence{"[20~", pc::F(9)},
    KeySequence{"[21~", pc::F(10)},
    KeySequence{"[23~", pc::F(11)},
    KeySequence{"[24~", pc::F(12)},
    // Shift+Tab.
    KeySequence{"[Z", pc::BackTab},
    // The keypad in application mode.
    KeySequence{"OM", KeypadChar('\r')},
    KeySequence{"Oj", KeypadChar('*')},
    KeySequence{"Ok", KeypadChar('+')},
    KeySequence{"Ol", KeypadChar(',')},
    KeySequence{"Om", KeypadChar('-')},
    KeySequence{"On", KeypadChar('.')},
    KeySequence{"Oo", KeypadChar('/')},
    KeySequence{"Op", KeypadChar('0')},
    KeySequence{"Oq", KeypadChar('1')},
    KeySequence{"Or", KeypadChar('2')},
    KeySequence{"Os", KeypadChar('3')},
    KeySequence{"Ot", KeypadChar('4')},
    KeySequence{"Ou", KeypadChar('5')},
    KeySequence{"Ov", KeypadChar('6')},
    KeySequence{"Ow", KeypadChar('7')},
    KeySequence{"Ox", KeypadChar('8')},
    KeySequence{"Oy", KeypadChar('9')},
    KeySequence{"OX", KeypadChar('=')},
};

// Alt with a character key gives NUL and the scan code of the key, whatever
// Shift and the keyboard layout made of it. Each row: a scan code and the
// characters of its key (UTF-8), Latin and Russian (ЙЦУКЕН) layouts.
struct AltKeyRow {
  std::uint8_t scan;
  std::string_view characters;
};

inline constexpr std::array kAltKeys = {
    AltKeyRow{16, "qQйЙ"}, AltKeyRow{17, "wWцЦ"}, AltKeyRow{18, "eEуУ"},  AltKeyRow{19, "rRкК"},
    AltKeyRow{20, "tTеЕ"}, AltKeyRow{21, "yYнН"}, AltKeyRow{22, "uUгГ"},  AltKeyRow{23, "iIшШ"},
    AltKeyRow{24, "oOщЩ"}, AltKeyRow{25, "pPзЗ"}, AltKeyRow{26, "[{хХ"},  AltKeyRow{27, "]}ъЪ"},
    AltKeyRow{30, "aAфФ"}, AltKeyRow{31, "sSыЫ"}, AltKeyRow{32, "dDвВ"},  AltKeyRow{33, "fFаА"},
    AltKeyRow{34, "gGпП"}, AltKeyRow{35, "hHрР"}, AltKeyRow{36, "jJоО"},  AltKeyRow{37, "kKлЛ"},
    AltKeyRow{38, "lLдД"}, AltKeyRow{39, ";:жЖ"}, AltKeyRow{40, "'\"эЭ"}, AltKeyRow{41, "`~ёЁ"},
    AltKeyRow{43, "\\|"},  AltKeyRow{44, "zZяЯ"}, AltKeyRow{45, "xXчЧ"},  AltKeyRow{46, "cCсС"},
    AltKeyRow{47, "vVмМ"}, AltKeyRow{48, "bBиИ"}, AltKeyRow{49, "nNтТ"},  AltKeyRow{50, "mMьЬ"},
    AltKeyRow{51, ",<бБ"}, AltKeyRow{52, ".>юЮ"}, AltKeyRow{53, "/?"},    AltKeyRow{120, "1!"},
    AltKeyRow{121, "2@"},  AltKeyRow{122, "3#"},  AltKeyRow{123, "4$"},   AltKeyRow{124, "5%"},
    AltKeyRow{125, "6^"},  AltKeyRow{126, "7&"},  AltKeyRow{127, "8*"},   AltKeyRow{128, "9("},
    AltKeyRow{129, "0)"},  AltKeyRow{130, "-_"},  AltKeyRow{131, "=+"},
};

// Alt with a control key, as terminals send it after ESC.
namespace alt {
inline constexpr Key Esc = Key::Extended(1);
inline constexpr Key Backspace = Key::Extended(14);
inline constexpr Key Enter = Key::Extended(28);
inline constexpr Key Tab = Key::Extended(165);
}  // namespace alt

// Ctrl+Space (NUL): the PC reports it as NUL and scan code 3.
inline constexpr Key kCtrlSpace = Key::Extended(3);

}  // namespace exam
