#include "console/reduced_palette.h"

#include <array>

#include "console/ansi_palette.h"

namespace exam {
namespace {

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kFullBlock = 219;    // "█" in CP866
constexpr std::uint8_t kMediumShade = 177;  // "▒"
constexpr MonochromeLook kNormal{};
constexpr MonochromeLook kBold{.bold = true};
constexpr MonochromeLook kReverse{.reverse = true};
constexpr MonochromeLook kReverseBold{.bold = true, .reverse = true};

struct MonochromeRow {
  std::uint8_t fg;
  std::uint8_t bg;
  MonochromeLook look;
};

// Every pair the station draws with, as a terminal without colour shows it.
// Plain text is normal, bright (PC colours 8-15) text bold; the rows marked
// "reverse" are what has to stand out from what stands around it.
constexpr std::array<MonochromeRow, 18> kMonochrome = {{
    {1, 3, kNormal},        // the desk: the ground everything stands on
    {14, 3, kBold},         // the desk's frame, and the marked answer: the one
                            // normal bar inside the reverse answers window
    {15, 5, kBold},         // the menu, question and loading windows; the menu's
                            // entries, which the reverse bar stands out from
    {14, 5, kBold},         // the menu's heading
    {10, 0, kReverseBold},  // the menu bar: reverse among normal entries
    {15, 2, kBold},         // the surname window
    {14, 1, kReverseBold},  // the surname field: reverse in a normal window
    {15, 7, kBold},         // the study group window
    {15, 1, kReverseBold},  // the study group field: reverse in a normal window;
                            // the same pair is the answers window with its
                            // unmarked answers, so the marked one (14 on 3) is
                            // the normal bar there
    {14, 4, kBold},         // the instructions window and its notice box
    {15, 4, kBold},         // the instructions, the "not counted" window
    {15, 0, kBold},         // the start prompt, the farewell, error messages
    {11, 4, kBold},         // the results window
    {1, 2, kReverse},       // "ЭВМ ЗАБЛОКИРОВАНА": a notice in the results window
    {12, 0, kBold},         // the countdown
    {13, 0, kBold},         // the time notice on row 25
    {7, 0, kNormal},        // the "too few questions" message
    {0, 0, kNormal},        // blanks on black
}};

// Black on any colour: the shadows, blocks "█" in black beside a window.
constexpr MonochromeLook kShadow{.blockAsShade = true};

}  // namespace

MonochromeLook LookWithoutColor(std::uint8_t fg, std::uint8_t bg) {
  fg &= 15;
  bg &= 7;
  // A shadow is black on whatever stood there.
  if (fg == kBlack && bg != 0) return kShadow;
  for (const MonochromeRow& row : kMonochrome) {
    if (row.fg == fg && row.bg == bg) return row.look;
  }
  return fg >= 8 ? kBold : kNormal;
}

std::uint8_t CharWithoutColor(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
  return ch == kFullBlock && LookWithoutColor(fg, bg).blockAsShade ? kMediumShade : ch;
}

EightColorLook LookInEightColors(std::uint8_t fg, std::uint8_t bg) {
  const TerminalColor color = ForegroundOnTerminal(fg, 8);
  const std::uint8_t background = BackgroundOnTerminal(bg);
  // A bright colour on its own dark one (white on light grey, the study
  // group window) differs only by bold, which many terminals do not show
  // brighter: the text would vanish. Black keeps it readable.
  if (color.bold && color.color == background && background != 0) {
    return {kBlack, background, false};
  }
  return {color.color, background, color.bold};
}

}  // namespace exam
