// The terminal console as a real terminal shows it: console-demo in a
// pseudo-terminal under libvterm.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"

namespace exam::e2e {
namespace {

constexpr int kKeyRow = 20;  // the demo lists the latest key here, from column 3

class ConsoleDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::filesystem::path> program = FindBuiltProgram("console-demo");
    if (!program) GTEST_SKIP() << "console-demo is not built under " << EXAM_BINARY_DIR;
    session = std::make_unique<PtySession>(PtyOptions(program->string()));
    session->WaitForText(19, 1, "Клавиши (Esc - выход, b - звонок, w - окно):");
  }

  // Sends a key and waits for the demo to list it.
  void ExpectKeyListed(const std::string& bytes, const std::string& listed) {
    session->Send(bytes);
    session->WaitForText(kKeyRow, 3, listed);
  }

  std::unique_ptr<PtySession> session;
};

TEST_F(ConsoleDemoTest, ShowsEveryColourPairInPcColours) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      // " FB " from column 7, four columns per pair.
      const int column = 8 + 4 * fg;
      const std::string label = {kDigits[fg], kDigits[bg]};
      ASSERT_TRUE(session->TextAt(3 + bg, column, label)) << session->Dump();
      for (int c = column - 1; c <= column + 2; ++c) {
        EXPECT_EQ(session->FgAt(3 + bg, c), fg) << "pair " << label << ", column " << c;
        EXPECT_EQ(session->BgAt(3 + bg, c), bg) << "pair " << label << ", column " << c;
      }
    }
  }
}

TEST_F(ConsoleDemoTest, ShowsCyrillicAndBoxDrawingGlyphs) {
  EXPECT_TRUE(session->TextAt(1, 1, " Проверка консоли терминала"));
  EXPECT_EQ(session->FgAt(1, 2), 15);  // white on blue
  EXPECT_EQ(session->BgAt(1, 2), 1);
  EXPECT_TRUE(session->TextAt(12, 1, "╔══════"));
  EXPECT_TRUE(
      session->TextAt(13, 1, "║ Съешь же ещё этих мягких французских булок, да выпей чаю."));
  EXPECT_TRUE(session->TextAt(14, 1, "║ ЭКЗАМЕН № 42: ЁЖ, ёж, Ўў Єє Її  ° ∙ · √ ¤ ■"));
  EXPECT_TRUE(
      session->TextAt(16, 1, "║ ░▒▓█ ▄▌▐▀     │ ┌┬┐ ╒╤╕ ╓╥╖ │ ├┼┤ ╞╪╡ ╟╫╢ │ └┴┘ ╘╧╛ ╙╨╜ ╚╩╝  ║"));
  EXPECT_TRUE(
      session->TextAt(17, 1, "╚═══════════════╧═════════════╧═════════════╧══════════════════╝"));
  for (int row = 12; row <= 17; ++row) {
    EXPECT_EQ(session->FgAt(row, 1), 14) << "row " << row;  // yellow on blue
    EXPECT_EQ(session->BgAt(row, 1), 1) << "row " << row;
  }
  EXPECT_EQ(session->CharAt(16, 6), "█");
  // The classic PC glyphs of the control codes, light cyan on black.
  EXPECT_TRUE(session->TextAt(18, 18, "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"));
  EXPECT_EQ(session->FgAt(18, 18), 11);
  EXPECT_EQ(session->BgAt(18, 18), 0);
  EXPECT_FALSE(session->AltScreenActive());
}

TEST_F(ConsoleDemoTest, KeysArriveAsPcKeys) {
  struct KeyCase {
    std::string bytes;
    std::string listed;
  };
  const std::vector<KeyCase> cases = {
      {"a", "61  'a'"},
      {"ж", "A6  'ж'"},  // UTF-8 from the terminal, CP866 in the program
      {session->KeyBytes(PtyKey::Up), "00 48"},
      {"\x1bx", "00 2D"},  // Alt+X
      {session->KeyBytes(PtyKey::F1), "00 3B"},
      {session->KeyBytes(PtyKey::Enter), "0D"},
      {session->KeyBytes(PtyKey::Backspace), "08"},
      {session->KeyBytes(PtyKey::Right), "00 4D"},
  };
  for (const KeyCase& c : cases) ExpectKeyListed(c.bytes, c.listed);
}

TEST_F(ConsoleDemoTest, EscEndsItWithTheLastScreenLeftOnTheTerminal) {
  ExpectKeyListed("q", "71  'q'");
  // Row 1 holds the running clock; the rows below it must survive the end.
  std::vector<std::string> before;
  for (int r = 2; r <= 24; ++r) before.push_back(session->RowText(r));

  session->SendKey(PtyKey::Esc);
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_FALSE(session->AltScreenEverUsed());
  EXPECT_TRUE(session->CursorVisible());

  // The demo ends with a line on row 25; giving the terminal back puts the
  // cursor below the last row used, which scrolls the screen up by one when
  // that row is the bottom one.
  const int shift = session->TextAt(24, 1, "Проверка окончена.") ? 1 : 0;
  EXPECT_TRUE(session->TextAt(25 - shift, 1, "Проверка окончена.")) << session->Dump();
  if (shift == 1) {
    EXPECT_EQ(session->RowText(25), std::string(80, ' '));
  }
  for (int r = 2; r <= 24; ++r) {
    EXPECT_EQ(session->RowText(r - shift), before[static_cast<std::size_t>(r - 2)])
        << "row " << r << " of the last screen\n"
        << session->Dump();
  }
}

}  // namespace
}  // namespace exam::e2e
