// Shows what the terminal console does: every colour pair, Cyrillic and
// box-drawing text, the classic glyphs of the control codes, and the key text
// of every key pressed, until Esc. 'b' rings the bell, 'w' opens a window
// with the effect pause between frames.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "base/cp866.h"
#include "console/key.h"
#include "console/terminal_main.h"
#include "console/text_console.h"

namespace {

using exam::Cp;
using exam::PcColor;
using exam::TextConsole;

// Five lines from row 20 down fill rows 20 to 24, which leaves row 25 free for the parked cursor
// and the closing message.
constexpr int kKeyRows = 5;

std::string Hex(const exam::KeyText& key) {
  std::string text;
  // Two digits, a space and the terminating NUL take up the four bytes exactly.
  char byte[4];
  // Read as unsigned, a byte such as 0x8D prints as 8D; a negative char would widen to eight hex
  // digits and be cut off by the buffer.
  for (unsigned char c : key) {
    std::snprintf(byte, sizeof byte, "%02X ", c);
    text += byte;
  }
  return text;
}

// The text must already be in CP866, so literals from this UTF-8 source go through Cp first.
void WriteAt(TextConsole& c, int row, int column, const std::string& cp866) {
  c.MoveCursor(static_cast<float>(row), static_cast<float>(column));
  c.Write(cp866);
}

void DrawColors(TextConsole& c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  c.SetColor(PcColor::White, PcColor::Black);
  WriteAt(c, 2, 1, Cp("Цвета: текст 0-F на фоне 0-7"));
  // Eight backgrounds take rows 3 to 10, one row each, and end above the box that starts on row
  // 12.
  for (int bg = 0; bg < 8; ++bg) {
    c.SetColor(PcColor::LightGray, PcColor::Black);
    WriteAt(c, 3 + bg, 1, Cp("фон ") + kDigits[bg] + " ");
    for (int fg = 0; fg < 16; ++fg) {
      c.SetColor(static_cast<PcColor>(fg), static_cast<PcColor>(bg));
      c.Write(std::string(" ") + kDigits[fg] + kDigits[bg] + " ");
    }
  }
}

void DrawGlyphs(TextConsole& c) {
  c.SetColor(PcColor::Yellow, PcColor::Blue);
  WriteAt(c, 12, 1, Cp("╔══════════════════════════════════════════════════════════════╗"));
  WriteAt(c, 13, 1, Cp("║ Съешь же ещё этих мягких французских булок, да выпей чаю.    ║"));
  WriteAt(c, 14, 1, Cp("║ ЭКЗАМЕН № 42: ЁЖ, ёж, Ўў Єє Її  ° ∙ · √ ¤ ■                  ║"));
  WriteAt(c, 15, 1, Cp("╟───────────────┬─────────────┬─────────────┬──────────────────╢"));
  WriteAt(c, 16, 1, Cp("║ ░▒▓█ ▄▌▐▀     │ ┌┬┐ ╒╤╕ ╓╥╖ │ ├┼┤ ╞╪╡ ╟╫╢ │ └┴┘ ╘╧╛ ╙╨╜ ╚╩╝  ║"));
  WriteAt(c, 17, 1, Cp("╚═══════════════╧═════════════╧═════════════╧══════════════════╝"));
  c.SetColor(PcColor::LightCyan, PcColor::Black);
  std::string low;
  for (int code = 1; code < 32; ++code) low.push_back(static_cast<char>(code));
  low.push_back(static_cast<char>(127));
  // The raw codes are joined on after Cp has converted the caption, so they reach the console
  // unconverted.
  WriteAt(c, 18, 1, Cp("Коды 1-31 и 127: ") + low);
}

void DrawKeys(TextConsole& c, const std::deque<std::string>& recent) {
  c.SetColor(PcColor::LightGreen, PcColor::Black);
  WriteAt(c, 19, 1, Cp("Клавиши (Esc - выход, b - звонок, w - окно):"));
  for (int i = 0; i < kKeyRows; ++i) {
    const std::string line = i < static_cast<int>(recent.size()) ? recent[i] : "";
    // Padding to 40 columns wipes what a longer key line left on that row. A line may not exceed
    // 40 characters, as the subtraction is unsigned.
    WriteAt(c, 20 + i, 3, line + std::string(40 - line.size(), ' '));
  }
}

// A growing window, one frame at a time, as the window effects draw.
void OpenDemoWindow(TextConsole& c) {
  // Each frame is two columns wider, and every third one also gains a row above and below. Frame
  // 19 covers rows 4 to 17 and columns 21 to 58.
  constexpr int kFrames = 19;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const int half = frame;
    const int top = 10 - frame / 3;
    const int bottom = 11 + frame / 3;
    c.SetColor(PcColor::White, PcColor::Magenta);
    for (int row = top; row <= bottom; ++row) {
      WriteAt(c, row, 40 - half, std::string(static_cast<std::size_t>(2 * half), ' '));
    }
    c.EffectFrame();
  }
  c.SetColor(PcColor::White, PcColor::Magenta);
  WriteAt(c, 10, 30, Cp("Окно открыто. Клавишу!"));
  c.WaitKey();
  c.SetColor(PcColor::LightGray, PcColor::Black);
  // This wipes the rest of the demo as well, so the caller has to draw everything again.
  c.ClearScreen();
}

void DrawAll(TextConsole& c, const std::deque<std::string>& recent) {
  c.SetColor(PcColor::White, PcColor::Blue);
  // The caption has 27 characters, and 53 spaces carry the blue bar to column 80. The clock is
  // later written over columns 72 to 79.
  WriteAt(c, 1, 1, Cp(" Проверка консоли терминала") + std::string(53, ' '));
  DrawColors(c);
  DrawGlyphs(c);
  DrawKeys(c, recent);
}

void RunDemo(TextConsole& c) {
  std::deque<std::string> recent;
  c.SetColor(PcColor::LightGray, PcColor::Black);
  c.ClearScreen();
  DrawAll(c, recent);
  for (;;) {
    // The clock is written on every pass; only a changed second reaches the
    // terminal.
    const float seconds = c.SecondsSinceMidnight();
    const int whole = static_cast<int>(seconds);
    char clock[16];
    // For example, 3725 seconds after midnight give 01:02:05.
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
    c.SetColor(PcColor::Yellow, PcColor::Black);
    WriteAt(c, 1, 72, clock);
    c.MoveCursor(25, 1, 1);
    const exam::KeyText key = c.PollKey();
    if (key.empty()) {
      // Sleeps until a key comes or the next second begins: at a fraction of .25 the deadline lies
      // 0.75 s ahead on the steady clock.
      c.AwaitKey(c.SteadySeconds() + (1.0 - (seconds - std::floor(seconds))));
      continue;
    }
    if (key == exam::kEscText) break;
    if (key == "b") c.Beep();
    if (key == "w") {
      OpenDemoWindow(c);
      DrawAll(c, recent);
    }
    std::string line = Hex(key);
    // A single byte from 32 up is also shown as itself, so the b key gives 62 and 'b'; control
    // codes and longer key texts stay in hex only.
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32) line += " '" + key + "'";
    recent.push_front(line);
    if (recent.size() > kKeyRows) recent.pop_back();
    DrawKeys(c, recent);
  }
  c.SetColor(PcColor::LightGray, PcColor::Black);
  WriteAt(c, 25, 1, Cp("Проверка окончена."));
  c.EndRun();
}

}  // namespace

int main() {
  return exam::RunOnTerminal([](TextConsole& c) { RunDemo(c); });
}
