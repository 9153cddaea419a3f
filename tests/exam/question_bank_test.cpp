/*
 * Checks the loading of a question bank from a path or an open file, through to what the screen
 * shows when loading ends the program. Loading writes the bytes to a temporary file, runs the load
 * under RunToEnd and keeps either the bank or the fact that the program ended. A path that cannot
 * be used is turned down before the loading window opens, while unreadable data and too few
 * questions are found after it. Recorded effect frames tell these apart, since opening the window
 * leaves some. A test must establish that the load did not end the program before it uses the
 * bank.
 */
#include "exam/question_bank.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/key.h"
#include "exam/exam_test_support.h"

namespace exam {
namespace {

using fixtures::AllCells;
using fixtures::BankBytes;
using fixtures::ExamConsole;
using fixtures::ExpectGoldenScreen;
using fixtures::kReadError;
using fixtures::MakeQuestions;
using fixtures::RunToEnd;
using fixtures::SameColours;
using fixtures::TempDir;
using fixtures::Text;

const std::string kNameError = "Не правильно указан входной параметр - имя файла вопросника.";
const std::string kTooFew = "МАЛО ВОПРОСОВ!  ДАЛЬНЕЙШЕЕ ВЫПОЛНЕНИЕ ПРОГРАММЫ НЕ ЦЕЛЕСООБРАЗНО!";

// A halt leaves its prompt on row 6, whereas the ordinary end after too few questions leaves that
// row blank.
bool Halted(const ScreenModel& screen) {
  return Text(screen, 6).starts_with("Hit any key to return to system");
}

// Loads bytes as "work1.dan" from a directory of its own.
struct Loading {
  // The directory and the console are declared before the bank, so the bank, with the file it
  // keeps open, is destroyed before either of them.
  TempDir dir;
  ExamConsole t;
  // Stays null when the program ends during the load, because the assignment is then not reached.
  std::unique_ptr<QuestionBank> bank;
  bool ended = false;
  explicit Loading(const std::string& bytes) {
    const std::string path = dir.Write("work1.dan", bytes);
    t.backend.RecordEffectFrames(true);
    t.backend.Press(keys::Enter, 1);  // for Halt, which waits for a key
    ended = RunToEnd([&] { bank = LoadQuestionBank(t.console, t.settings, path); });
  }
  const ScreenModel& Screen() const { return t.console.Screen(); }
};

TEST(LoadQuestionBankTest, MissingFileGivesTheNameErrorWithoutTheLoadingWindow) {
  TempDir dir;
  ExamConsole t;
  t.backend.RecordEffectFrames(true);
  t.backend.Press(keys::Enter, 1);
  ASSERT_TRUE(
      RunToEnd([&] { LoadQuestionBank(t.console, t.settings, (dir / "work5.dan").string()); }));

  const ScreenModel& screen = t.console.Screen();
  EXPECT_EQ(Text(screen, 1, 1, 60), kNameError);
  EXPECT_TRUE(SameColours(screen, 1, 1, 60, 15, 0));
  EXPECT_TRUE(AllCells(screen, 1, 61, 3, 80, Cell{' ', 15, 0}));
  EXPECT_TRUE(Halted(screen));
  EXPECT_TRUE(t.backend.EffectFrames().empty());
  ExpectGoldenScreen(screen, "exam_bank_name_error");
}

// The link to /dev/zero shows that the check follows a link to its target, and the directory
// covers a path that exists but is no file. Each name gets a new console, so the message and the
// absence of frames belong to that name alone.
TEST(LoadQuestionBankTest, AFifoOrADeviceGivesTheNameErrorAtOnce) {
  // Neither is waited on nor read: a FIFO would hold the station at a blank
  // screen until something wrote to it, /dev/zero would be read for ever.
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "work1.dan").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "work2.dan");
  std::filesystem::create_directory(dir / "work3.dan");
  for (const char* name : {"work1.dan", "work2.dan", "work3.dan"}) {
    ExamConsole t;
    t.backend.RecordEffectFrames(true);
    t.backend.Press(keys::Enter, 1);
    ASSERT_TRUE(RunToEnd([&] { LoadQuestionBank(t.console, t.settings, (dir / name).string()); }))
        << name;
    EXPECT_EQ(Text(t.console.Screen(), 1, 1, 60), kNameError) << name;
    EXPECT_TRUE(t.backend.EffectFrames().empty()) << name;
  }
}

// Seven questions are the fewest that load. Questions after the marker do not count: six before it
// and three after it are still too few.
TEST(LoadQuestionBankTest, Stops) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
    bool halted;  // a failure halts; too few questions ends normally
  };
  // Index 0 is question 1, so the marker is met at the very first read and no question is stored.
  auto markerFirst = MakeQuestions(8);
  markerFirst[0].line[1] = "EndOfQuestion";
  // The read-error banks start from eight questions, enough to load, so they stop because of how
  // their bytes are divided or end. Cutting four bytes removes the last weight's two digits and CR
  // LF, which leaves that record one read short.
  const std::vector<Case> cases = {
      {"6 questions", BankBytes(6), kTooFew, false},
      {"empty file", "", kTooFew, false},
      {"EndOfQuestion first", BankBytes(markerFirst), kTooFew, false},
      {"marker after 6 questions", BankBytes(6) + "EndOfQuestion\r\n" + BankBytes(3), kTooFew,
       false},
      {"LF-only lines", BankBytes(MakeQuestions(8), "\n"), kReadError, true},
      {"empty line after the last question", BankBytes(8) + "\r\n", kReadError, true},
      {"file ends inside a question", BankBytes(8).substr(0, 500), kReadError, true},
      {"file ends before the weight", BankBytes(8).substr(0, BankBytes(8).size() - 4), kReadError,
       true},
  };
  for (const auto& c : cases) {
    Loading l(c.bytes);
    ASSERT_TRUE(l.ended) << c.name;
    // Cp gives one byte per character, so its size is the number of columns the message covers.
    // The UTF-8 length of the Cyrillic text would be larger.
    EXPECT_EQ(Text(l.Screen(), 1, 1, static_cast<int>(Cp(c.message).size())), c.message) << c.name;
    const Cell first = l.Screen().At(1, 1);
    EXPECT_EQ(first.fg, c.halted ? 15 : 7) << c.name;
    EXPECT_EQ(first.bg, 0) << c.name;
    EXPECT_EQ(Halted(l.Screen()), c.halted) << c.name;
    // The loading window was shown and is gone with the cleared screen.
    EXPECT_FALSE(l.t.backend.EffectFrames().empty()) << c.name;
    EXPECT_EQ(Text(l.Screen(), 12).find("Загрузка"), std::string::npos) << c.name;
    if (!c.halted) {
      EXPECT_TRUE(AllCells(l.Screen(), 2, 1, 25, 80, Cell{' ', 7, 0})) << c.name;
    }
  }
}

// The end of the file may come without a final CR LF or as a Ctrl-Z, and what follows the Ctrl-Z
// is ignored. A bank holds at most 100 questions, so neither the surplus of 120 nor an unfinished
// 101st does any harm.
TEST(LoadQuestionBankTest, BanksThatLoad) {
  struct Case {
    const char* name;
    std::string bytes;
    int count;
  };
  auto marker9 = MakeQuestions(12);
  marker9[8].line[2] = "EndOfQuestion";
  // Questions 7, 8 and 9 carry the marker in lower case, with a leading space and with a trailing
  // space; question 3 has it exactly, but in an answer. All nine load, so only an exact match in a
  // question line counts.
  auto notMarkers = MakeQuestions(9);
  notMarkers[6].line[1] = "endofquestion";
  notMarkers[7].line[2] = " EndOfQuestion";
  notMarkers[8].line[3] = "EndOfQuestion ";
  notMarkers[2].answer[1] = "EndOfQuestion";
  const std::string seven = BankBytes(7);
  const std::vector<Case> cases = {
      {"7 questions", seven, 7},
      {"no final CR LF", seven.substr(0, seven.size() - 2), 7},
      {"Ctrl-Z after the last question", seven + "\x1a", 7},
      {"Ctrl-Z without the final CR LF", seven.substr(0, seven.size() - 2) + "\x1a" + "junk", 7},
      {"EndOfQuestion after the last question", seven + "EndOfQuestion\r\n\r\nanything", 7},
      {"EndOfQuestion as line 2 of question 9", BankBytes(marker9), 8},
      {"marker look-alikes and a marker among answers", BankBytes(notMarkers), 9},
      {"fields on lines of their own", BankBytes(MakeQuestions(7), "\r\n", true), 7},
      {"120 questions", BankBytes(120), 100},
      {"100 questions and an unfinished one", BankBytes(100) + "x\r\n", 100},
  };
  for (const auto& c : cases) {
    Loading l(c.bytes);
    // Has to stop the test here, since the bank is null after an ended load. The message adds row
    // 1 of the screen, where the error text stands.
    ASSERT_FALSE(l.ended) << c.name << ": " << Text(l.Screen(), 1);
    EXPECT_EQ(l.bank->QuestionCount, c.count) << c.name;
  }
}

// The vector counts from 0 and the bank from 1, so questions[1] is checked at index 2.
TEST(LoadQuestionBankTest, StoredFormsAndDecodedFields) {
  auto questions = MakeQuestions(7);
  questions[1].line[1] = "ABCDEF";
  questions[1].line[2] = "";
  questions[1].line[3] = " x ";
  questions[1].answer[1] = std::string(70, 'a');
  questions[1].answer[2] = "";
  questions[1].answer[10] = "EndOfQuestion";
  // The first element fills the unused index 0, so "60" belongs to answer 1. A field decodes as
  // (byte - 64) / 32: "60" is 96 and gives 1, "30" is 48 and gives -0.5, and the weight "44" is 68
  // and gives 0.125. The blanks beside 40 and 50 change nothing.
  questions[1].value = {"", "60", " 40", "50 ", "30", "2a"};
  questions[1].weight = "44";
  Loading l(BankBytes(questions));
  ASSERT_FALSE(l.ended);
  const QuestionBank& bank = *l.bank;

  EXPECT_EQ(bank.QuestionText[2][1], " ABCDEF ");
  EXPECT_EQ(bank.QuestionText[2][2], "  ");
  EXPECT_EQ(bank.QuestionText[2][3], "  x  ");
  EXPECT_EQ(bank.AnswerText[2][1], " " + std::string(67, 'a'));
  EXPECT_EQ(bank.AnswerText[2][2], std::string(68, ' '));
  EXPECT_EQ(bank.AnswerText[2][10], " EndOfQuestion" + std::string(54, ' '));
  EXPECT_EQ(bank.AnswerValue[2][1], 1.0f);
  EXPECT_EQ(bank.AnswerValue[2][2], 0.0f);
  EXPECT_EQ(bank.AnswerValue[2][3], 0.5f);
  EXPECT_EQ(bank.AnswerValue[2][4], -0.5f);
  EXPECT_EQ(bank.AnswerValue[2][5], -0.9375f);  // "2a" is byte 34
  EXPECT_EQ(bank.QuestionWeight[2], 0.125f);
  EXPECT_EQ(bank.QuestionText[0][1], "");  // index 0 is never filled
  for (int q = 1; q <= 7; ++q) {
    for (int a = 1; a <= 10; ++a) EXPECT_EQ(bank.AnswerText[q][a].size(), 68u);
  }
}

// A successful load leaves the window on the screen and its frame colours in the settings, so the
// caller takes over both. The Enter queued by Loading has not been used by then and serves the
// halt provoked at the end.
TEST(LoadQuestionBankTest, ReturnsWithTheLoadingWindowOpenAndTheReadErrorHandler) {
  Loading l(BankBytes(7));
  ASSERT_FALSE(l.ended);
  EXPECT_EQ(l.t.settings.Frame.fg, PcColor::White);
  EXPECT_EQ(l.t.settings.Frame.bg, PcColor::Magenta);
  EXPECT_EQ(Text(l.Screen(), 12, 32, 46), "Загрузка данных");
  // Compared before the provoked failure, which replaces this screen with the error message.
  ExpectGoldenScreen(l.Screen(), "exam_loading_window");
  ASSERT_NE(l.bank->file, nullptr);

  // Any later failure is a read error, a cursor out of range included.
  ASSERT_TRUE(RunToEnd([&] { l.t.console.MoveCursor(0, 1); }));
  EXPECT_EQ(Text(l.Screen(), 1, 1, 45), kReadError);
  EXPECT_TRUE(Halted(l.Screen()));
}

// No path is involved here, so the bank needs no temporary file. Its texts are held in CP866,
// which is why the expected line goes through Cp, and the outer spaces come from storing the line,
// not from the bank's bytes.
TEST(LoadQuestionBankTest, LoadsFromAFileAlreadyOpen) {
  ExamConsole t;
  auto bank =
      LoadQuestionBankFrom(t.console, t.settings, InputFile::FromBytes(t.console, BankBytes(9)));
  EXPECT_EQ(bank->QuestionCount, 9);
  EXPECT_EQ(bank->QuestionText[9][1], Cp(" Вопрос 9 "));
}

}  // namespace
}  // namespace exam
