#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/desk_screen.h"
#include "support/screen_golden.h"
#include "ui/ui_test_support.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

using fixtures::DeskConsole;
using fixtures::ExpectGoldenScreen;

constexpr int kRow = 14;
constexpr int kColumn = 55;

// A script step: a key, or a text typed key by key.
struct Step {
  // Used only when utf8 is null; otherwise the text is typed instead.
  Key key{};
  const char* utf8 = nullptr;
};
Step K(Key key) { return Step{key, nullptr}; }
Step T(const char* utf8) { return Step{Key{}, utf8}; }
Step C(int code) { return Step{Key::Char(static_cast<std::uint8_t>(code)), nullptr}; }

// The result and the shown text are kept apart because they differ after Esc: the call returns an
// empty string while the typed text stays on the screen.
struct EditCase {
  const char* name;
  int width;
  const char* initial;
  std::vector<Step> script;
  std::string result;  // CP866
  int beeps;
  std::string shown;  // CP866: what the field shows at the end, trailing blanks left out
};

// The rules behind the rows: codes 32 to 241 are taken, except the comma, which is dropped without
// a sound. While there is room, other refused keys are silent too; once the field is full they
// beep. With eight letters in a field of eight, the comma is silent, then Up, code 9, code 242 and
// x beep once each, which makes 4. Backspace, Enter and Esc work in a full field, and Backspace on
// an empty one does nothing.
const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"typed text", 8, "", {T("el-12"), K(keys::Enter)}, "el-12", 0, "el-12"},
      {"enter on empty", 8, "", {K(keys::Enter)}, "", 0, ""},
      {"backspace on empty", 8, "", {K(keys::Backspace), K(keys::Enter)}, "", 0, ""},
      {"backspace keeps first letter",
       8,
       "",
       {T("ab"), K(keys::Backspace), K(keys::Enter)},
       "a",
       0,
       "a"},
      {"ninth key beeps", 8, "", {T("abcdefghi"), K(keys::Enter)}, "abcdefgh", 1, "abcdefgh"},
      {"full field: comma silent, others beep",
       8,
       "",
       {T("abcdefgh"), T(","), K(keys::Up), C(9), C(242), T("x"), K(keys::Enter)},
       "abcdefgh",
       4,
       "abcdefgh"},
      {"full field: backspace still works",
       8,
       "",
       {T("abcdefgh"), K(keys::Backspace), T("Z"), K(keys::Enter)},
       "abcdefgZ",
       0,
       "abcdefgZ"},
      {"full field: esc still works", 8, "", {T("abcdefgh"), K(keys::Esc)}, "", 0, "abcdefgh"},
      {"comma dropped", 8, "", {T("a,b"), K(keys::Enter)}, "ab", 0, "ab"},
      {"extended and control keys dropped",
       8,
       "",
       {T("a"), K(keys::Up), K(keys::Left), K(keys::F1), C(9), C(1), C(31), T("b"), K(keys::Enter)},
       "ab",
       0,
       "ab"},
      {"accepted edges of the code range",
       8,
       "",
       {C(32), C(127), C(176), C(223), T("Ёё"), K(keys::Enter)},
       "\x20\x7F\xB0\xDF\xF0\xF1",
       0,
       "\x20\x7F\xB0\xDF\xF0\xF1"},
      {"codes above 241 refused",
       8,
       "",
       {C(242), C(255), T("я"), K(keys::Enter)},
       Cp("я"),
       0,
       Cp("я")},
      {"esc keeps the typed text visible",
       20,
       "",
       {T("Петров"), K(keys::Esc)},
       "",
       0,
       Cp("Петров")},
      {"initial text is edited",
       8,
       "AB",
       {K(keys::Backspace), T("C"), K(keys::Enter)},
       "AC",
       0,
       "AC"},
      {"space as the first character", 8, "", {T(" x"), K(keys::Enter)}, " x", 0, " x"},
  };
  return cases;
}

TEST(EditLine, KeyRules) {
  for (const EditCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    DeskConsole t;
    t.settings.Item = {PcColor::White, PcColor::Blue};
    for (const Step& s : c.script) {
      if (s.utf8 != nullptr) {
        t.backend.Type(Cp(s.utf8));
      } else {
        t.backend.Press(s.key);
      }
    }
    const std::string result = EditLine(t.console, t.settings, kRow, kColumn, c.width, c.initial);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(t.backend.BeepCount(), c.beeps);
    // The call must have read up to the closing Enter or Esc and left no key behind.
    EXPECT_EQ(t.backend.KeysLeft(), 0u);

    const ScreenModel& screen = t.console.Screen();
    const int width = c.width;
    const std::string& shown = c.shown;
    // The unused part of the field must be blank: after "ab" in a field of 8, six spaces follow.
    EXPECT_EQ(RowBytes(screen, 14, 55, 55 + width - 1),
              shown + std::string(width - shown.size(), ' '));
    for (int col = 55; col < 55 + width; ++col) {
      EXPECT_EQ(screen.At(14, col).fg, 15);
      EXPECT_EQ(screen.At(14, col).bg, 1);
    }
    // The cells on both sides stay desk, so neither the blanking nor a refused ninth character
    // spills out of the field.
    EXPECT_EQ(screen.At(14, 54), fixtures::kDeskCell);
    EXPECT_EQ(screen.At(14, 55 + width), fixtures::kDeskCell);
    // The cursor is shown right after the text last written.
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_EQ(screen.cursorRow, 14);
    // After a full field of 8 the cursor stands on column 63, one past its last cell.
    EXPECT_EQ(screen.cursorColumn, 55 + static_cast<int>(shown.size()));
    EXPECT_EQ(t.console.CurrentFg(), 15);
    EXPECT_EQ(t.console.CurrentBg(), 1);
  }
}

// The keys come after pauses of 5 and 120 seconds on the scripted clock; the editor must keep
// waiting and not give up with a partial text.
TEST(EditLine, WaitsThroughPausesBetweenKeys) {
  DeskConsole t;
  t.backend.Type("a", 5).Press(keys::Enter, 120);
  EXPECT_EQ(EditLine(t.console, t.settings, 9, 41, 20, ""), "a");
  EXPECT_GE(t.backend.SteadySeconds(), 125);
}

// The label's 21 characters take columns 19 to 39 and the field columns 41 to 60, just inside the
// window's right edge at 61.
TEST(EditLine, SurnameFieldAfterEsc) {
  DeskConsole t;
  t.settings.Frame = {PcColor::White, PcColor::Green};
  t.settings.Item = {PcColor::Yellow, PcColor::Blue};
  OpenWindow(t.console, t.settings, 8, 16, 10, 61);
  t.console.MoveCursor(9, 19);
  t.console.WriteLine(Cp("Укажите свою фамилию:"));
  t.backend.Type(Cp("Иванов")).Press(keys::Esc);
  EXPECT_EQ(EditLine(t.console, t.settings, 9, 41, 20, ""), "");
  ExpectGoldenScreen(t.console.Screen(), "ui_line_editor_esc");
}

}  // namespace
}  // namespace exam
