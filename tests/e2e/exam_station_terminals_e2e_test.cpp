// exam-station on the terminals a lab really has: without colour, with 8
// colours, in a window too small for it, and with a TERM it cannot use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "e2e_support.h"
#include "pty_session.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using namespace std::chrono_literals;
using fixtures::ReadFileBytes;
using fixtures::TempDir;
using fixtures::WriteFileBytes;

const std::string kLastMenuEntry = "        Тест к главе 12";

// What sets a cell apart from its neighbours on the terminal.
using Look = std::tuple<int, int, bool, bool>;  // fg, bg, bold, reverse

Look LookAt(const PtySession& session, int row, int column) {
  const PtyCell cell = session.CellAt(row, column);
  return {cell.fg, cell.bg, cell.bold, cell.reverse};
}

class StationTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = FindBuiltProgram("exam-station");
    if (!program_) GTEST_SKIP() << "exam-station is not built under " << EXAM_BINARY_DIR;
    WriteFileBytes(dir.Path() / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  }

  PtyOptions Options(const std::optional<std::string>& term, int rows = 25) const {
    PtyOptions options(program_->string());
    options.workingDirectory = dir.Path();
    options.rows = rows;
    SetVariable(options.environment, "TERM", term);
    return options;
  }

  void Start(const PtyOptions& options) { session = std::make_unique<PtySession>(options); }

  // From the menu to the first question, as student Ivanov of group g1.
  void GoToTheFirstQuestion() {
    session->SendKey(PtyKey::Enter);
    session->WaitForText(9, 19, "Укажите свою фамилию:");
    session->SendText("Ivanov");
    session->WaitForText(9, 41, "Ivanov");
    session->SendKey(PtyKey::Enter);
    session->WaitForText(14, 17, "Укажите свою учебную группу (el-12-99)");
    session->SendText("g1");
    session->WaitForText(14, 55, "g1");
    session->SendKey(PtyKey::Enter);
    session->WaitForText(16, 17, "<   Для начала работы нажмите любую клавишу   >");
    session->SendText("x");
    session->WaitForText(3, 34, "╡ ВОПРОС 1 ╞");
    session->WaitForText(12, 6, " Ответ 1 на вопрос");
  }

  bool ResultsFileExists() const { return std::filesystem::exists(dir / "student.rez"); }

  TempDir dir;
  std::unique_ptr<PtySession> session;

 private:
  std::optional<std::filesystem::path> program_;
};

struct TerminalCase {
  const char* term;
  const char* shadow;  // how a shadow cell shows
};

// Without colour the bar, the marks and the fields are set apart by reverse
// video and shadows show as a shade; with 8 colours by colour.
constexpr TerminalCase kReducedTerminals[] = {
    {"vt100", "▒"},
    {"xterm", "█"},
};

TEST_F(StationTerminalTest, MarksAndFieldsStandOutWithFewOrNoColours) {
  for (const TerminalCase& terminal : kReducedTerminals) {
    SCOPED_TRACE(terminal.term);
    Start(Options(terminal.term));
    session->WaitForText(16, 20, kLastMenuEntry);
    // Text stays readable: its colour is not its background's.
    auto expectReadable = [&](int row, int column) {
      EXPECT_NE(session->FgAt(row, column) & 7, session->BgAt(row, column) & 7)
          << "row " << row << ", column " << column << "\n"
          << session->Dump();
    };

    // The menu: the bar on entry 1 against entry 2, then moved down.
    const Look bar = LookAt(*session, 9, 28);
    const Look entry = LookAt(*session, 10, 28);
    EXPECT_NE(bar, entry) << session->Dump();
    expectReadable(9, 28);
    expectReadable(10, 28);
    EXPECT_EQ(session->CharAt(5, 17), "╔");
    EXPECT_EQ(session->CharAt(6, 65), terminal.shadow);
    session->SendKey(PtyKey::Down);
    session->WaitFor([&](const PtySession& s) { return LookAt(s, 10, 28) == bar; },
                     "the bar on entry 2");
    EXPECT_EQ(LookAt(*session, 9, 28), entry);
    session->SendKey(PtyKey::Up);
    session->WaitFor([&](const PtySession& s) { return LookAt(s, 9, 28) == bar; },
                     "the bar back on entry 1");

    // The fields, empty and with text, against their prompts and windows.
    session->SendKey(PtyKey::Enter);
    session->WaitForText(9, 19, "Укажите свою фамилию:");
    EXPECT_NE(LookAt(*session, 9, 50), LookAt(*session, 9, 19)) << session->Dump();
    EXPECT_NE(LookAt(*session, 9, 50), LookAt(*session, 9, 62)) << session->Dump();
    expectReadable(9, 19);
    session->SendText("Ivanov");
    session->WaitForText(9, 41, "Ivanov");
    expectReadable(9, 41);
    EXPECT_NE(LookAt(*session, 9, 41), LookAt(*session, 9, 19));
    session->SendKey(PtyKey::Enter);
    session->WaitForText(14, 17, "Укажите свою учебную группу (el-12-99)");
    EXPECT_NE(LookAt(*session, 14, 60), LookAt(*session, 14, 20)) << session->Dump();
    EXPECT_NE(LookAt(*session, 14, 60), LookAt(*session, 14, 64)) << session->Dump();
    expectReadable(14, 20);
    EXPECT_EQ(session->CharAt(14, 66), terminal.shadow);
    session->SendText("g1");
    session->WaitForText(14, 55, "g1");
    expectReadable(14, 55);
    session->SendKey(PtyKey::Enter);
    session->WaitForText(16, 17, "<   Для начала работы нажмите любую клавишу   >");
    session->SendText("x");
    session->WaitForText(12, 6, " Ответ 1 на вопрос");
    session->WaitFor([&](const PtySession& s) { return s.CharAt(23, 76) == terminal.shadow; },
                     "the whole answers window");

    // The answers: the marked one against the next and the window.
    const Look marked = LookAt(*session, 12, 8);
    EXPECT_NE(marked, LookAt(*session, 14, 8)) << session->Dump();
    EXPECT_NE(marked, LookAt(*session, 11, 8)) << session->Dump();
    expectReadable(12, 8);
    expectReadable(14, 8);
    EXPECT_EQ(session->CharAt(10, 4), "╔");
    EXPECT_EQ(session->CharAt(11, 76), terminal.shadow);
    EXPECT_EQ(session->CharAt(23, 10), terminal.shadow);
    session->SendKey(PtyKey::Down);
    session->WaitFor([&](const PtySession& s) { return LookAt(s, 14, 8) == marked; },
                     "the mark on answer 2");
    session.reset();
  }
}

// In tmux with its status line, a 25-row terminal leaves the station 24.
TEST_F(StationTerminalTest, KeysTypedWhileTheWindowIsTooSmallAreThrownAway) {
  PtyOptions options = Options("xterm-256color", 24);
  SetVariable(options.environment, "TMUX", "/tmp/tmux-1000/default,4242,0");
  Start(options);
  session->WaitForText(1, 1, "Окно терминала меньше 80 × 25: сейчас 80 × 24.");
  // The notice's lines may reach the terminal in more than one write.
  session->WaitFor([](const PtySession& s) { return s.ScreenContains("set -g status off"); },
                   "the tmux status line hint");

  // A whole test: menu entry 1, surname, group, start key, five answers,
  // and the supervisor's code.
  session->SendKey(PtyKey::Enter);
  session->SendText("Ivanov");
  session->SendKey(PtyKey::Enter);
  session->SendText("g1");
  session->SendKey(PtyKey::Enter);
  session->SendText("x");
  for (int answer = 0; answer < 5; ++answer) session->SendKey(PtyKey::Enter);
  session->SendText("qzm");

  session->Resize(25, 80);
  ExpectGoldenDump(*session, "exam_station_start");
  EXPECT_FALSE(session->Exited());
  EXPECT_FALSE(ResultsFileExists());
  // Keys count again.
  session->SendKey(PtyKey::Esc);
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_TRUE(session->TextAt(1, 1, "Желаю Вам Счастья !  ПЭВМ ")) << session->Dump();
  EXPECT_FALSE(ResultsFileExists());
}

TEST_F(StationTerminalTest, TheNoticeOutsideTmuxSaysOnlyTheSize) {
  Start(Options("xterm-256color", 20));
  session->WaitForText(1, 1, "Окно терминала меньше 80 × 25: сейчас 80 × 20.");
  session->WaitForText(3, 1, "Пока окно мало, клавиши не действуют.");
  EXPECT_FALSE(session->ScreenContains("tmux")) << session->Dump();
  session->Resize(25, 79);
  session->WaitForText(1, 1, "Окно терминала меньше 80 × 25: сейчас 79 × 25.");
  session->Resize(25, 80);
  session->WaitForText(16, 20, kLastMenuEntry);
}

// The countdown goes on while the window is small: a student gains no time
// by shrinking it. The clocks run 40 times faster, so the five questions
// time out in a few seconds while the window stays small.
TEST_F(StationTerminalTest, TheTestGoesOnWhileTheWindowIsTooSmall) {
  PtyOptions options = Options("xterm-256color");
  if (!RunClocksFaster(options, 40)) GTEST_SKIP() << "libfaketime is not installed";
  Start(options);
  session->WaitForText(16, 20, kLastMenuEntry);
  GoToTheFirstQuestion();

  session->Resize(24, 80);
  session->WaitForText(1, 1, "Окно терминала меньше 80 × 25: сейчас 80 × 24.");
  // Would answer question 1, with the answer worth 1.
  session->SendKey(PtyKey::Enter);
  session->WaitFor([&](const PtySession&) { return ResultsFileExists(); },
                   "the record of a test whose five questions timed out", 60s);
  EXPECT_TRUE(session->TextAt(1, 1, "Окно терминала меньше 80 × 25")) << session->Dump();

  session->Resize(25, 80);
  session->WaitForText(11, 25, "Ваша оценка - 0.00 бала(ов)");
  EXPECT_TRUE(session->TextAt(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !"));
  EXPECT_EQ(ReadFileBytes(dir / "student.rez").substr(32, 3), " 0 ");
  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);
}

struct TermCase {
  const char* name;
  std::optional<std::string> term;
  const char* russian;  // parts of the two lines of the message
  const char* english;
};

const TermCase kUnusableTerms[] = {
    {"unset", std::nullopt, "переменная TERM не задана", "TERM is not set"},
    {"empty", "", "переменная TERM не задана", "TERM is not set"},
    {"unknown", "no-such-terminal",
     "неизвестный тип терминала TERM=no-such-terminal: в terminfo нет такой записи",
     "unknown terminal type TERM=no-such-terminal: terminfo has no entry for it"},
    {"without cursor addressing", "dumb", "терминал TERM=dumb не годится",
     "terminal TERM=dumb will not do: its terminfo entry cannot place the cursor"},
    {"with control characters", "x\x1b[2Jy",
     "неизвестный тип терминала TERM=x?[2Jy:", "unknown terminal type TERM=x?[2Jy"},
};

TEST_F(StationTerminalTest, AnUnusableTermIsNamedWithWhatToSet) {
  for (const TermCase& c : kUnusableTerms) {
    SCOPED_TRACE(c.name);
    PtyOptions options = Options(c.term);
    options.columns = 200;  // one line of the message on one row
    Start(options);
    EXPECT_EQ(session->WaitForExit(), 1);
    EXPECT_TRUE(session->ScreenContains(std::string("exam-station: ") + c.russian))
        << session->Dump();
    EXPECT_TRUE(session->ScreenContains(std::string("exam-station: ") + c.english))
        << session->Dump();
    EXPECT_TRUE(session->ScreenContains("TERM=xterm-256color")) << session->Dump();
    EXPECT_TRUE(session->ScreenContains("TERM=linux")) << session->Dump();
    EXPECT_FALSE(ResultsFileExists());
  }
}

TEST_F(StationTerminalTest, WithoutATerminalTheMessageSaysSo) {
  const std::optional<std::filesystem::path> program = FindBuiltProgram("exam-station");
  const std::filesystem::path err = dir / "stderr.txt";
  const std::string command = "cd '" + dir.Path().string() + "' && TERM=xterm '" +
                              program->string() + "' </dev/null >/dev/null 2>'" + err.string() +
                              "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string message = ReadFileBytes(err);
  EXPECT_NE(message.find("exam-station: стандартный ввод и вывод не терминал (TERM=xterm)"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("exam-station: standard input and output are not a terminal (TERM=xterm)"),
            std::string::npos)
      << message;
}

}  // namespace
}  // namespace exam::e2e
