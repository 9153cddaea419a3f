/*
 * Turns the terminfo entry that setupterm has loaded into a TerminalCapabilities value and fills
 * in its parameterised strings. Strings that take parameters are stored as terminfo holds them;
 * Parameterised later passes them through tiparm and then tputs. Strings without parameters go
 * through tputs at once and are stored ready to send. Both routes end in Padded, which collects
 * the output through one static pointer, so two conversions must not run at the same time.
 */
#include "console/terminal_capabilities.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace exam {
namespace {

// tigetstr gives null for a capability the terminal lacks and (char*)-1 for a name that is not a
// string capability; both count as absent here and must not be dereferenced.
bool IsString(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// tputs hands its output to a plain function; this is where it goes.
std::string* gSink = nullptr;

int AppendToSink(int c) {
  gSink->push_back(static_cast<char>(c));
  return c;
}

// A control string as the terminal gets it: tputs strips the padding marks.
std::string Padded(const char* value) {
  std::string text;
  if (!IsString(value)) return text;
  gSink = &text;
  // The 1 is the number of lines affected, by which tputs scales proportional padding.
  tputs(value, 1, AppendToSink);
  gSink = nullptr;
  return text;
}

// Keeps the padding marks and % codes, because tiparm has to fill in the parameters before tputs
// may process the text.
std::string Raw(const char* name) {
  const char* value = tigetstr(name);
  return IsString(value) ? std::string(value) : std::string();
}

std::string Plain(const char* name) { return Padded(tigetstr(name)); }

// Whether setaf, setab and the attributes are the ANSI SGR sequences, so that
// the writer may join them into one.
bool AnsiAttributes(const TerminalCapabilities& t) {
  if (t.colors > 0) {
    for (int c = 0; c < 8; ++c) {
      // For c = 3 the foreground has to be ESC [ 33 m and the background ESC [ 43 m, byte for
      // byte.
      if (Parameterised(t.foreground, c) != "\x1b[3" + std::to_string(c) + "m") return false;
      if (Parameterised(t.background, c) != "\x1b[4" + std::to_string(c) + "m") return false;
    }
    // Bright foregrounds must use 90 to 97: c = 9 has to give ESC [ 91 m. With 8 colours this test
    // is skipped.
    if (t.colors >= 16) {
      for (int c = 8; c < 16; ++c) {
        if (Parameterised(t.foreground, c) != "\x1b[9" + std::to_string(c - 8) + "m") return false;
      }
    }
    if (t.defaultColors != "\x1b[39;49m") return false;
  }
  const bool reset = t.resetAttributes == "\x1b[m" || t.resetAttributes == "\x1b[0m" ||
                     t.resetAttributes == "\x1b(B\x1b[m";
  // A missing attribute does not count against the terminal, but one spelled differently does.
  return reset && (t.bold.empty() || t.bold == "\x1b[1m") &&
         (t.dim.empty() || t.dim == "\x1b[2m") && (t.reverse.empty() || t.reverse == "\x1b[7m");
}

}  // namespace

std::string Parameterised(const std::string& capability, int a) {
  if (capability.empty()) return {};
  // tiparm returns a buffer of its own that a later call may overwrite, so the result is copied
  // into a string right away.
  return Padded(tiparm(capability.c_str(), a));
}

std::string Parameterised(const std::string& capability, int a, int b) {
  if (capability.empty()) return {};
  return Padded(tiparm(capability.c_str(), a, b));
}

TerminalCapabilities CurrentTerminalCapabilities() {
  TerminalCapabilities t;
  t.cursorAddress = Raw("cup");
  t.columnAddress = Raw("hpa");
  t.rowAddress = Raw("vpa");
  t.right = Raw("cuf");
  t.left = Raw("cub");
  t.up = Raw("cuu");
  t.down = Raw("cud");
  t.eraseChars = Raw("ech");
  t.scrollRegion = Raw("csr");
  t.right1 = Plain("cuf1");
  t.left1 = Plain("cub1");
  t.up1 = Plain("cuu1");
  t.down1 = Plain("cud1");
  t.carriageReturn = Plain("cr");
  t.resetAttributes = Plain("sgr0");
  t.bold = Plain("bold");
  t.dim = Plain("dim");
  t.reverse = Plain("rev");
  t.hideCursor = Plain("civis");
  t.showCursor = Plain("cnorm");
  t.clear = Plain("clear");
  t.ringBell = Plain("bel");
  const int colors = tigetnum("colors");
  const int pairs = tigetnum("pairs");
  std::string foreground = Raw("setaf");
  std::string background = Raw("setab");
  // Colour is all or nothing: unless both counts are positive and both strings exist, colors stays
  // 0 and the strings stay empty. tigetnum reports a missing number as negative.
  if (colors > 0 && pairs > 0 && !foreground.empty() && !background.empty()) {
    t.colors = colors;
    t.pairs = pairs;
    t.foreground = std::move(foreground);
    t.background = std::move(background);
    t.defaultColors = Plain("op");
  }
  // tigetflag returns -1 for a name that is not a flag, so the test is for more than 0 rather than
  // for non-zero.
  t.autoMargins = tigetflag("am") > 0;
  t.lateWrap = tigetflag("xenl") > 0;
  t.eraseWithBackground = tigetflag("bce") > 0;
  // Has to come after the colour and attribute fields are set, since it judges their contents.
  t.ansiAttributes = AnsiAttributes(t);
  return t;
}

}  // namespace exam
