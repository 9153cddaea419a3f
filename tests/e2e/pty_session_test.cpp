// The terminal harness on its own, with the shell and coreutils as the
// programs under test.
#include "pty_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

#include "e2e_support.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using namespace std::chrono_literals;
using fixtures::TempDir;

// Kept as std::string so that kEsc + "[" builds a string; two plain literals could not be joined
// with +.
const std::string kEsc = "\x1b";

// The script is one argument after -c, so the shell does all the quoting and expansion inside it.
PtyOptions Shell(const std::string& script) { return {"/bin/sh", {"-c", script}}; }
// The bytes become printf's format string, so a percent sign or backslash in them would be
// interpreted by printf and not reach the terminal as written.
PtyOptions Print(const std::string& bytes) { return {"printf", {bytes}}; }

// The cursor-position sequence counts rows and columns from 1, as CellAt and TextAt do, so the
// same numbers serve for drawing and checking.
std::string At(int row, int column) {
  return kEsc + "[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

TEST(PcColorFromAnsiTest, SwapsBlueAndRedAndKeepsBrightness) {
  // Swapping bits 0 and 2 turns 3 (011) into 6 (110) and 9 (1001) into 12 (1100), while 5 (101)
  // maps to itself.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int ansi = 0; ansi < 16; ++ansi) EXPECT_EQ(PcColorFromAnsi(ansi), expected[ansi]) << ansi;
}

// sgr holds only the parameters between ESC [ and m; fg and bg are the PC palette numbers CellAt
// must report.
struct ColourCase {
  const char* sgr;
  int fg;
  int bg;
};

TEST(PtySessionTest, ReportsColoursAsPcPaletteNumbers) {
  // Bold brightens a basic foreground: in "1;33" ANSI 3 becomes PC 6, and bold adds 8 to give 14.
  // The RGB case expects palette number 14 too. In "7;34;47" the colours come back as shown, so
  // blue on white reads as 7 on 1.
  const ColourCase cases[] = {
      {"0", 7, 0},
      {"34;41", 1, 4},
      {"31;44", 4, 1},
      {"33;46", 6, 3},
      {"32;45", 2, 5},
      {"30;47", 0, 7},
      {"36;40", 3, 0},
      {"35;42", 5, 2},
      {"93", 14, 0},
      {"1;33", 14, 0},
      {"1;34;43", 9, 6},
      {"90", 8, 0},
      {"94;40", 9, 0},
      {"97;45", 15, 5},
      {"38;5;11;48;5;6", 14, 3},
      {"38;5;4;48;5;1", 1, 4},
      {"38;2;255;255;85", 14, 0},
      {"7;34;47", 7, 1},
  };
  std::string out;
  int row = 1;
  // Each case draws one X on its own row and then resets, so no attribute leaks into the next row.
  for (const ColourCase& c : cases) out += At(row++, 1) + kEsc + "[" + c.sgr + "mX" + kEsc + "[0m";
  // END goes on the row after the last case and is written last, so once it is visible every X has
  // already passed through the emulator.
  out += At(row, 1) + "END";
  PtySession session(Print(out));
  session.WaitForText(row, 1, "END");
  row = 1;
  for (const ColourCase& c : cases) {
    const PtyCell cell = session.CellAt(row++, 1);
    EXPECT_EQ(cell.text, "X") << c.sgr;
    EXPECT_EQ(cell.fg, c.fg) << "SGR " << c.sgr;
    EXPECT_EQ(cell.bg, c.bg) << "SGR " << c.sgr;
  }
}

TEST(PtySessionTest, ShowsCyrillicAndBoxDrawingFromUtf8) {
  PtySession session(Print(At(3, 5) + "Привет, мир ┌─┐│└┘═║╔█▒░"));
  session.WaitForText(3, 5, "Привет, мир ┌─┐│└┘═║╔█▒░");
  // Columns count cells, not UTF-8 bytes: the 12 characters of "Привет, мир " fill columns 5 to
  // 16, which puts the corner at 17.
  EXPECT_EQ(session.CharAt(3, 5), "П");
  EXPECT_EQ(session.CharAt(3, 17), "┌");
  EXPECT_EQ(session.CharAt(3, 26), "█");
  EXPECT_EQ(session.Text(3, 5, 10), "Привет");
  // RowText keeps trailing blanks: 4 before the text, 24 cells of text and 52 after it make the 80
  // columns.
  EXPECT_EQ(session.RowText(3), "    Привет, мир ┌─┐│└┘═║╔█▒░" + std::string(52, ' '));
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(PtySessionTest, DumpsTextColoursAndCursorLikeTheStationsScreenDumps) {
  PtyOptions options =
      Print(At(1, 1) + kEsc + "[93;44mЖ" + kEsc + "[0m" + At(2, 3) + kEsc + "[?25l");
  // The size is set before the session is constructed because the constructor starts the program.
  options.rows = 2;
  options.columns = 4;
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 0);
  // The two text rows come first, then foreground and background digits side by side. Code 93 is
  // ANSI 11, PC 14, hence E; 44 is ANSI 4, PC 1. The other cells show the default 7 on 0.
  EXPECT_EQ(session.Dump(),
            "|Ж   |\n"
            "|    |\n"
            "|E777|1000|\n"
            "|7777|0000|\n"
            "cursor 2,3 hidden\n");
}

TEST(PtySessionTest, TracksCursorBellAndAlternateScreen) {
  // Each dd blocks until one byte arrives, so the script halts at two points where the screen can
  // be checked. Raw mode delivers that byte without a newline, and -echo keeps it off the screen.
  PtySession session(
      Shell("stty raw -echo; printf 'primary\\a\\a\\033[5;10H\\033[?25l'; "
            "dd bs=1 count=1 >/dev/null 2>&1; printf '\\033[?1049h\\033[HALT'; "
            "dd bs=1 count=1 >/dev/null 2>&1; printf '\\033[?1049l\\033[?25h'"));
  // Hiding the cursor is the last thing in the first batch, so the bells and the cursor move
  // before it have been processed by then.
  session.WaitFor([](const PtySession& s) { return !s.CursorVisible(); }, "a hidden cursor");
  EXPECT_EQ(session.CursorRow(), 5);
  EXPECT_EQ(session.CursorColumn(), 10);
  EXPECT_EQ(session.BellCount(), 2);
  EXPECT_FALSE(session.AltScreenActive());

  session.Send("x");
  session.WaitForText(1, 1, "ALT");
  EXPECT_TRUE(session.AltScreenActive());

  session.Send("x");
  // The script shows the cursor only after leaving the alternate screen, so a visible cursor means
  // the switch back is done.
  session.WaitFor([](const PtySession& s) { return s.CursorVisible(); }, "a visible cursor");
  EXPECT_EQ(session.WaitForExit(), 0);
  // Leaving the alternate screen brings back what was there before it.
  EXPECT_FALSE(session.AltScreenActive());
  EXPECT_TRUE(session.AltScreenEverUsed());
  EXPECT_TRUE(session.TextAt(1, 1, "primary"));
}

struct KeyCase {
  const char* name;
  const char* modeSwitch;  // written by the program before it reads the key
  PtyKey key;
  const char* expectedHex;  // as od -tx1 shows the bytes the program read
};

class KeyEncodingTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncodingTest, SendsTheBytesARealTerminalSends) {
  const KeyCase& c = GetParam();
  const std::string expected = c.expectedHex;
  // Each byte takes two hex digits and all but the last a space: "1b 5b 41" has 8 characters, and
  // (8 + 1) / 3 = 3. dd then stops after exactly that many bytes, which lets the pipeline end and
  // DONE appear.
  const std::string count = std::to_string((expected.size() + 1) / 3);
  // Without raw mode the terminal driver would turn Enter's 0d into 0a and treat 7f as an erase.
  // The mode switch is printed before READY, so the emulator knows the cursor-key mode before
  // SendKey picks the bytes.
  PtySession session(Shell(std::string("stty raw -echo; printf '") + c.modeSwitch +
                           "READY'; dd bs=1 count=" + count +
                           " 2>/dev/null | od -An -tx1; printf DONE"));
  session.WaitForScreenText("READY");
  session.SendKey(c.key);
  session.WaitForScreenText("DONE");
  // Raw mode also stops newlines from returning to column 1, so the hex is looked for anywhere on
  // the screen.
  EXPECT_TRUE(session.ScreenContains(expected)) << session.Dump();
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The doubled backslash leaves \033 for the shell's printf to turn into ESC. An empty mode switch
// keeps the emulator's initial mode.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEncodingTest,
    ::testing::Values(KeyCase{"UpNormal", "\\033[?1l", PtyKey::Up, "1b 5b 41"},
                      KeyCase{"UpApplication", "\\033[?1h", PtyKey::Up, "1b 4f 41"},
                      KeyCase{"LeftApplication", "\\033[?1h", PtyKey::Left, "1b 4f 44"},
                      KeyCase{"DownNormal", "", PtyKey::Down, "1b 5b 42"},
                      KeyCase{"Enter", "", PtyKey::Enter, "0d"},
                      KeyCase{"Esc", "", PtyKey::Esc, "1b"},
                      KeyCase{"Backspace", "", PtyKey::Backspace, "7f"},
                      KeyCase{"F1", "", PtyKey::F1, "1b 4f 50"},
                      KeyCase{"F5", "", PtyKey::F5, "1b 5b 31 35 7e"},
                      KeyCase{"F12", "", PtyKey::F12, "1b 5b 32 34 7e"},
                      KeyCase{"Delete", "", PtyKey::Delete, "1b 5b 33 7e"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(PtySessionTest, SendsUtf8TextAndAltKeys) {
  PtySession session(
      Shell("stty raw -echo; printf READY; dd bs=1 count=5 2>/dev/null | "
            "od -An -tx1; printf DONE"));
  session.WaitForScreenText("READY");
  session.SendText("Ж");
  session.SendAlt("x");
  session.SendText("!");
  session.WaitForScreenText("DONE");
  // Ж is two bytes, Alt+x is ESC and x, and the exclamation mark is one: the five bytes dd waits
  // for.
  EXPECT_TRUE(session.ScreenContains("d0 96 1b 78 21")) << session.Dump();
}

TEST(PtySessionTest, CountsTheBytesReceived) {
  PtySession session(Print("abc" + kEsc + "[2;1Hde"));
  EXPECT_EQ(session.WaitForExit(), 0);
  // 3 for "abc", 6 for the cursor sequence and 2 for "de": escape bytes count as well as visible
  // ones.
  EXPECT_EQ(session.BytesReceived(), 11u);
}

TEST(PtySessionTest, RunsInTheGivenDirectoryWithTheTerminalsEnvironment) {
  TempDir dir;
  PtyOptions options =
      Shell("printf '%s|%s|%s|%s' \"$TERM\" \"${LANG-unset}\" \"${LC_ALL-unset}\" \"$(pwd -P)\"");
  options.workingDirectory = dir.Path();
  PtySession session(options);
  EXPECT_EQ(session.WaitForExit(), 0);
  // Both sides resolve symbolic links, pwd with -P and the test with canonical, so a temporary
  // directory reached through a link still matches.
  const std::string expected =
      "xterm-256color|C|unset|" + std::filesystem::canonical(dir.Path()).string();
  EXPECT_TRUE(session.TextAt(1, 1, expected)) << session.Dump();
}

TEST(PtySessionTest, ReportsTheExitStatusAndTheKillingSignal) {
  {
    PtySession session(Shell("exit 3"));
    EXPECT_EQ(session.WaitForExit(), 3);
  }
  {
    PtySession session(Shell("kill -TERM $$"));
    // $$ is the shell's own process, so the signal kills the program the session started, not a
    // child of it.
    EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  }
}

TEST(PtySessionTest, ResizingTellsTheProgramItsNewSize) {
  // wait, unlike a foreground command, gives way to a trapped signal at once.
  PtySession session(
      Shell("trap 'stty size; kill $!; exit 0' WINCH; printf 'READY\\r\\n'; "
            "sleep 30 </dev/null >/dev/null 2>&1 & wait"));
  // The trap is set before READY is printed; a SIGWINCH arriving earlier would be ignored by
  // default and the size never printed.
  session.WaitForScreenText("READY");
  session.Resize(30, 100);
  EXPECT_EQ(session.Rows(), 30);
  EXPECT_EQ(session.Columns(), 100);
  session.WaitForScreenText("30 100");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(PtySessionTest, AFailedWaitNamesTheCallerAndShowsTheScreen) {
  // exec leaves sleep holding the terminal open, so the wait fails by timeout and not because the
  // output ended.
  PtySession session(Shell("printf 'still here'; exec sleep 30"));
  session.WaitForScreenText("still here");
  try {
    session.WaitForText(2, 1, "never", 100ms);
    FAIL() << "the wait should have failed";
  } catch (const PtyError& e) {
    const std::string message = e.what();
    // The file name comes from the defaulted source_location, which is evaluated at the call, so
    // it names this test and not the harness.
    EXPECT_NE(message.find("pty_session_test.cpp:"), std::string::npos) << message;
    EXPECT_NE(message.find("timed out after 100 ms waiting for \"never\" at row 2, column 1"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("|still here"), std::string::npos) << message;
  }
}

TEST(PtySessionTest, AWaitEndsAsSoonAsTheOutputHasEnded) {
  PtySession session(Print("done"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(
      session.TryWaitFor([](const PtySession& s) { return s.ScreenContains("never"); }, 60s));
  // Half the timeout leaves room for a slow machine yet still proves that the wait did not run its
  // full 60 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  EXPECT_TRUE(session.TextAt(1, 1, "done"));
  EXPECT_THROW(session.Send("x"), PtyError);
}

TEST(PtySessionTest, KillsAndReapsTheProgramWhenDestroyed) {
  pid_t pid = -1;
  {
    PtySession session({"sleep", {"60"}});
    pid = session.Pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0);
  }
  // Signal 0 only asks whether the process exists. A killed but unreaped process still does, so
  // ESRCH shows that the destructor also reaped it.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(PtySessionTest, RefusesToStartWhatCannotRun) {
  EXPECT_THROW(PtySession({"no-such-program-here"}), PtyError);
  EXPECT_THROW(PtySession({"/nonexistent/program"}), PtyError);
  // The program itself is valid here, so only the directory can make the start fail.
  PtyOptions options("true");
  options.workingDirectory = "/nonexistent/directory";
  // Braces are needed: with parentheses the statement would declare a new variable called options.
  EXPECT_THROW(PtySession{options}, PtyError);
}

}  // namespace
}  // namespace exam::e2e
