#include "exam/administration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/key.h"
#include "exam/exam_test_support.h"
#include "exam/question_draw.h"

namespace exam {
namespace {

using fixtures::AllCells;
using fixtures::BankBytes;
using fixtures::ExamConsole;
using fixtures::ExpectGoldenScreen;
using fixtures::FixtureQuestion;
using fixtures::kDeskCell;
using fixtures::kReadError;
using fixtures::MakeQuestions;
using fixtures::RunToEnd;
using fixtures::SameColours;
using fixtures::TempDir;
using fixtures::Text;

const std::string kNotCounted = "Ответ НЕ ЗАСЧИТАН!";

// A test of a bank written into a directory of its own, on the console as
// the main sequence leaves it.
struct Exam : ExamConsole {
  TempDir dir;
  std::string path;
  explicit Exam(const std::string& bankBytes, WallTime start = {2026, 9, 1, 10, 0, 0, 0})
      : ExamConsole(start), path(dir.Write("work3.dan", bankBytes)) {}
  float Run() { return RunTest(console, settings, path); }

  // The bank question (from its first line, "Вопрос q") in the question
  // window of each screen shown, once per question asked.
  std::vector<int> QuestionsShown() const {
    std::vector<int> out;
    int lastPosition = 0;
    for (const auto& shot : backend.shots) {
      const std::string title = Text(shot.screen, 3, 34, 45);
      if (!title.starts_with("╡ ВОПРОС ")) continue;
      const int position = title[title.size() - 5] - '0';
      if (position == lastPosition) continue;
      lastPosition = position;
      const std::string line = Text(shot.screen, 4);
      const auto at = line.find("Вопрос ");
      out.push_back(at == std::string::npos ? 0 : std::stoi(line.substr(at + 13)));
    }
    return out;
  }
  // How many times the red window appeared.
  int NotCountedWindows() const {
    int count = 0;
    bool shown = false;
    for (const auto& shot : backend.shots) {
      const bool now = Text(shot.screen, 11, 31, 48) == kNotCounted;
      if (now && !shown) ++count;
      shown = now;
    }
    return count;
  }
};

TEST(QuestionDrawTest, ExtremesOfRandomStayWithinOneToCountMinusOne) {
  const float lowest = 0;
  const float highest = 1.0f - 0x1p-24f;  // the largest value Random gives
  for (int count = 7; count <= 100; ++count) {
    EXPECT_EQ(QuestionNumberFor(lowest, count), 1) << count;
    EXPECT_EQ(QuestionNumberFor(highest, count), count - 1) << count;
    EXPECT_EQ(QuestionNumberFor(0.5f, count), static_cast<int>((count - 1) * 0.5f + 1)) << count;
  }
}

TEST(RunTestTest, SevenQuestionBankNeverAsksTheSeventh) {
  std::set<int> everShown;
  for (int second = 0; second < 40; ++second) {
    Exam t(BankBytes(7), WallTime{2026, 9, 1, 9, 30, second, 0});
    for (int k = 0; k < 5; ++k) t.backend.Press(keys::Enter, 1);
    t.Run();
    const std::vector<int> shown = t.QuestionsShown();
    ASSERT_EQ(shown.size(), 5u) << second;
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 5u) << "repeated: " << second;
    everShown.insert(shown.begin(), shown.end());
  }
  EXPECT_EQ(everShown, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(RunTestTest, QuestionScreen) {
  auto questions = MakeQuestions(7);
  for (auto& q : questions) q.line[2] = std::string(67, 'L');  // the longest that fits
  Exam t(BankBytes(questions));
  for (int k = 0; k < 5; ++k) t.backend.Press(keys::Down, 1).Press(keys::Enter, 1);
  t.Run();

  // Position 3, its answers up with the bar on answer 2.
  const ScreenModel* third = nullptr;
  for (const auto& shot : t.backend.shots) {
    if (Text(shot.screen, 3, 34, 45) == "╡ ВОПРОС 3 ╞" &&
        Text(shot.screen, 14).find("Ответ 2") != std::string::npos &&
        SameColours(shot.screen, 14, 6, 73, 14, 3)) {
      third = &shot.screen;
      break;
    }
  }
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Text(*third, 5, 6, 74), " " + std::string(67, 'L') + " ");
  EXPECT_EQ(Text(*third, 10, 34, 43), "╡ ОТВЕТЫ ╞");
  EXPECT_EQ(Text(*third, 25, 1, 43), " На ответ на один вопрос дается 40 секунд. ");
  EXPECT_TRUE(SameColours(*third, 25, 1, 42, 13, 0));
  ExpectGoldenScreen(*third, "exam_question");
}

TEST(RunTestTest, UnansweredQuestionShowsTheRedWindow) {
  Exam t(BankBytes(7));
  t.backend.Press(keys::Esc, 1);
  for (int k = 0; k < 4; ++k) t.backend.Press(keys::Enter, 5);
  t.Run();

  const ScreenModel* red = nullptr;
  for (const auto& shot : t.backend.shots) {
    if (Text(shot.screen, 11, 31, 48) == kNotCounted) {
      red = &shot.screen;
      break;
    }
  }
  ASSERT_NE(red, nullptr);
  // The question windows are gone and row 1 is blank; the window is white
  // on red over rows 10 to 12 and columns 18 to 65, shadowed.
  EXPECT_TRUE(AllCells(*red, 1, 1, 1, 30, Cell{' ', 0, 0}));
  EXPECT_TRUE(AllCells(*red, 3, 1, 9, 80, kDeskCell));
  EXPECT_TRUE(SameColours(*red, 11, 19, 64, 15, 4));
  EXPECT_EQ(Text(*red, 10, 18, 18), "╔");
  EXPECT_EQ(Text(*red, 10, 65, 65), "╗");
  ExpectGoldenScreen(*red, "exam_not_counted");
  EXPECT_EQ(t.NotCountedWindows(), 1);
}

TEST(RunTestTest, EnterDuringTheRedWindowAnswersTheNextQuestionAtOnce) {
  Exam t(BankBytes(7));
  t.backend.PressAt(1, keys::Esc).PressAt(2, keys::Enter);
  t.backend.PressAt(3, keys::Esc).PressAt(7, keys::Esc).PressAt(11, keys::Esc);
  EXPECT_EQ(t.Run(), 0.25f);  // answer 1 (a quarter) of the second question, weight 1
  EXPECT_EQ(t.NotCountedWindows(), 4);
  // The second question never showed a countdown: Enter was waiting.
  const std::vector<int> shown = t.QuestionsShown();
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_NEAR(t.backend.SteadySeconds(), 11 + 55 / 18.2, 0.01);
}

TEST(RunTestTest, FiveUnansweredQuestionsScoreNothing) {
  // The first question runs out of time, the others are left with Esc.
  Exam t(BankBytes(7));
  const double firstEnds = 40;
  const double pause = 55 / 18.2;
  double at = firstEnds + pause;
  for (int k = 0; k < 4; ++k) {
    t.backend.PressAt(at + 1, keys::Esc);
    at += 1 + pause;
  }
  EXPECT_EQ(t.Run(), 0.0f);
  EXPECT_EQ(t.NotCountedWindows(), 5);
}

TEST(RunTestTest, MarkIsCappedAtFiveWithNoLowerLimit) {
  struct Case {
    std::string value;  // answer 1 of every question
    std::string weight;
    float mark;
  };
  const std::vector<Case> cases = {
      {"70", "60", 5.0f},       // 5 x 1.5 = 7.5
      {"62", "60", 5.0f},       // 5 x 1.0625 = 5.3125
      {"60", "60", 5.0f},       // exactly 5
      {"50", "60", 2.5f},       // 5 x 0.5
      {"30", "60", -2.5f},      // negative values are not limited
      {"00", "FF", -59.6875f},  // 5 x -2 x 5.96875
      {"68", "40", 0.0f},       // weight 0
      {"40", "60", 0.0f},       // value 0
  };
  for (const auto& c : cases) {
    auto questions = MakeQuestions(7);
    for (auto& q : questions) {
      q.value[1] = c.value;
      q.weight = c.weight;
    }
    Exam t(BankBytes(questions));
    for (int k = 0; k < 5; ++k) t.backend.Press(keys::Enter, 1);
    EXPECT_EQ(t.Run(), c.mark) << c.value << " x " << c.weight;
  }
}

TEST(RunTestTest, ScreenAndSettingsOnReturn) {
  Exam t(BankBytes(7));
  for (int k = 0; k < 5; ++k) t.backend.Press(keys::Enter, 1);
  std::unique_ptr<InputFile> bankFile;
  RunTest(t.console, t.settings, t.path, bankFile);

  const ScreenModel& screen = t.console.Screen();
  EXPECT_TRUE(AllCells(screen, 1, 1, 1, 30, Cell{' ', 0, 0}));
  EXPECT_TRUE(AllCells(screen, 2, 1, 24, 80, kDeskCell));
  EXPECT_TRUE(AllCells(screen, 25, 1, 25, 80, Cell{' ', 0, 0}));
  DrawingSettings defaults;
  SetDefaultColors(defaults);
  EXPECT_EQ(t.settings.Frame.fg, defaults.Frame.fg);
  EXPECT_EQ(t.settings.Frame.bg, defaults.Frame.bg);
  EXPECT_EQ(t.settings.Mark.fg, defaults.Mark.fg);
  EXPECT_EQ(t.settings.Mark.bg, defaults.Mark.bg);
  EXPECT_TRUE(t.settings.WindowTitle.empty());
  EXPECT_NE(bankFile, nullptr);

  t.backend.Press(keys::Enter, 1);
  ASSERT_TRUE(RunToEnd([&] { t.console.MoveCursor(26, 1); }));
  EXPECT_EQ(Text(screen, 1, 1, 45), kReadError);
}

TEST(RunTestTest, QuestionLineTooLongForTheWindowIsAReadError) {
  struct Case {
    std::size_t length;
    bool fails;
  };
  // 77 characters are stored as 79 and start in column 1; 78 would start
  // in column 0, which the cursor refuses.
  for (const Case& c : {Case{77, false}, Case{78, true}, Case{90, true}}) {
    auto questions = MakeQuestions(7);
    for (auto& q : questions) q.line[3] = std::string(c.length, 'z');
    Exam t(BankBytes(questions));
    for (int k = 0; k < 5; ++k) t.backend.Press(keys::Enter, 1);
    const bool ended = RunToEnd([&] { t.Run(); });
    EXPECT_EQ(ended, c.fails) << c.length;
    if (c.fails) {
      EXPECT_EQ(Text(t.console.Screen(), 1, 1, 45), kReadError) << c.length;
    }
  }
}

}  // namespace
}  // namespace exam
