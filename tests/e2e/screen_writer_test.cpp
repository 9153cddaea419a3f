// ScreenWriter's output read back through a real terminal emulator
// (libvterm): after every frame of a long random sequence the emulator's
// screen holds exactly the frame, on terminals with 256, 8 and no colours.
#include "console/screen_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <random>
#include <string>

#include "base/cp866.h"
#include "console/terminal_capabilities.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace exam {
namespace {

// Loads the terminfo entry for term and returns what CurrentTerminalCapabilities reads from it.
// The entry has to stay current until that read is done, so it is freed only afterwards. When it
// cannot be loaded, the result is a default one, which the tests recognise by its empty
// cursorAddress and skip.
TerminalCapabilities CapabilitiesOf(const char* term) {
  int error = 0;
  // With an error pointer given, setupterm returns ERR for an unknown terminal; with a null one it
  // would end the process.
  if (setupterm(term, STDERR_FILENO, &error) != OK) return {};
  TerminalCapabilities caps = CurrentTerminalCapabilities();
  del_curterm(cur_term);
  return caps;
}

// Holds one terminal's state across calls to Feed, so a cell the writer failed to update in an
// earlier frame still shows up in a later Difference.
class Emulator {
 public:
  Emulator() : vt_(vterm_new(kRows, kColumns)) {
    // Without this, libvterm would not decode the bytes of a Cyrillic or box character as one
    // UTF-8 character.
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  // A copy would free the same VTerm twice.
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // Where the emulator differs from the frame, or "" when it does not.
  std::string Difference(const TerminalFrame& frame) const {
    for (int r = 0; r < frame.height; ++r) {
      for (int c = 0; c < frame.width; ++c) {
        VTermScreenCell got{};
        vterm_screen_get_cell(screen_, VTermPos{r, c}, &got);
        const TerminalCell& want = frame.cells[r][c];
        // A cell that was erased or never written holds 0, which counts as a space.
        const char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
        const std::string where = "row " + std::to_string(r) + " column " + std::to_string(c);
        if (ch != want.ch) return where + ": character " + EncodeUtf8(ch);
        if (Color(got.fg, true) != want.style.fg) return where + ": foreground";
        if (Color(got.bg, false) != want.style.bg) return where + ": background";
        if (got.attrs.bold != ((want.style.attributes & TerminalStyle::kBold) != 0)) {
          return where + ": bold";
        }
        if (got.attrs.reverse != ((want.style.attributes & TerminalStyle::kReverse) != 0)) {
          return where + ": reverse";
        }
      }
    }
    // The position of a hidden cursor is not compared.
    if (frame.cursorVisible) {
      VTermPos cursor{};
      vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
      if (cursor.row != frame.cursorRow || cursor.col != frame.cursorColumn) return "cursor";
    }
    return "";
  }

 private:
  // Gives -1 for the default colour, the palette index for an indexed one, and -2 for RGB, which
  // no style made by ChangeAtRandom matches. The default is tested first because a default colour
  // also carries an indexed or RGB value.
  static int Color(const VTermColor& color, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
      return -1;
    }
    return VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : -2;
  }

  VTerm* vt_;
  // Belongs to vt_ and goes away with it.
  VTermScreen* screen_;
};

// Windows, text and blanks in random places and styles, as the station's
// screens change: rectangles of one style, single cells, the cursor.
void ChangeAtRandom(TerminalFrame& frame, std::mt19937& random, int colors) {
  const char32_t glyphs[] = {U' ', U' ', U'A', U'ж', U'═', U'█', U'1'};
  // Gives 0 to n - 1, so n must be at least 1. Taking the remainder of mt19937 directly makes a
  // seed give the same picks with every standard library.
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto style = [&] {
    TerminalStyle s;
    // With 16 colours pick(17) - 1 gives -1 to 15, where -1 is the default colour. The background
    // stays within -1 to 7.
    s.fg = colors > 0 ? static_cast<std::int16_t>(pick(colors + 1) - 1) : -1;
    s.bg = colors > 0 ? static_cast<std::int16_t>(pick(9) - 1) : -1;
    if (pick(4) == 0) s.attributes |= TerminalStyle::kBold;
    if (colors == 0 && pick(3) == 0) s.attributes |= TerminalStyle::kReverse;
    return s;
  };
  const int changes = 1 + pick(4);
  for (int k = 0; k < changes; ++k) {
    const TerminalStyle s = style();
    const int top = pick(kRows);
    const int left = pick(kColumns);
    // One time in three the rectangle is a single row. Otherwise the last row is at most top +
    // (kRows - top - 1), which is kRows - 1.
    const int bottom = pick(3) == 0 ? top : top + pick(kRows - top);
    const int right = left + pick(kColumns - left);
    const char32_t fill = glyphs[pick(std::size(glyphs))];
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) {
        // About one cell in five draws its own glyph, which breaks up runs of the fill while the
        // style stays the same.
        frame.cells[r][c] = {pick(5) == 0 ? glyphs[pick(std::size(glyphs))] : fill, s};
      }
    }
  }
  frame.cursorRow = pick(kRows);
  frame.cursorColumn = pick(kColumns);
  frame.cursorVisible = pick(2) == 0;
}

class ScreenWriterTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenWriterTest, TheTerminalShowsEveryFrameExactly) {
  const TerminalCapabilities caps = CapabilitiesOf(GetParam());
  if (caps.cursorAddress.empty()) GTEST_SKIP() << "no terminfo entry for " << GetParam();
  // 256 colours become 16 and 8 stay 8; a terminal without colours reports less than 8 and gets 0,
  // which turns on reverse video in the random styles.
  const int colors = caps.colors >= 16 ? 16 : caps.colors >= 8 ? 8 : 0;
  ScreenWriter writer(caps);
  writer.Resize(kRows, kColumns);
  Emulator emulator;
  std::mt19937 random(16);
  TerminalFrame frame;
  for (int step = 0; step < 250; ++step) {
    ChangeAtRandom(frame, random, colors);
    std::string bytes;
    writer.Write(frame, bytes);
    emulator.Feed(bytes);
    // Stops at the first difference, since later frames build on the same screen.
    ASSERT_EQ(emulator.Difference(frame), "") << "after frame " << step;
  }
}

TEST_P(ScreenWriterTest, AFrameLikeTheLastCostsNothingAndOneDigitAlmostNothing) {
  const TerminalCapabilities caps = CapabilitiesOf(GetParam());
  if (caps.cursorAddress.empty()) GTEST_SKIP() << "no terminfo entry for " << GetParam();
  ScreenWriter writer(caps);
  writer.Resize(kRows, kColumns);
  TerminalFrame frame;
  frame.cells[0][10] = {U'9', {12, 0, 0}};
  std::string bytes;
  writer.Write(frame, bytes);
  // Leaves only the output of the repeated frame to be checked.
  bytes.clear();
  writer.Write(frame, bytes);
  EXPECT_EQ(bytes, "");
  frame.cells[0][10].ch = U'8';
  writer.Write(frame, bytes);
  // A move back over the digit and the digit itself: the colours stay.
  EXPECT_LE(bytes.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScreenWriterTest,
                         ::testing::Values("xterm-256color", "xterm", "linux", "vt100"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             // Test names may hold only letters, digits and underscores, so
                             // xterm-256color becomes xterm_256color.
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace exam
