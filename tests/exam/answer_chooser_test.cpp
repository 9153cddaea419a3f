#include "exam/answer_chooser.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "console/key.h"
#include "exam/exam_test_support.h"

namespace exam {
namespace {

using fixtures::ExamConsole;
using fixtures::SameColours;
using fixtures::Text;

// Five items of two 68-character lines, as the test hands them in.
std::array<std::string, 11> Items() {
  std::array<std::string, 11> items;
  for (int l = 1; l <= 10; ++l) {
    items[l] = " item " + std::to_string((l + 1) / 2) + (l % 2 ? " upper" : " lower");
    items[l].resize(68, ' ');
  }
  return items;
}

// The console as a test leaves it before each question: answers in white on
// blue, the bar yellow on cyan, the items from row 12, column 6.
struct Chooser : ExamConsole {
  std::array<std::string, 11> items = Items();
  explicit Chooser(WallTime start = {2026, 9, 1, 10, 0, 0, 0}) : ExamConsole(start) {
    settings.Mark = {PcColor::Yellow, PcColor::Cyan};
  }
  int Choose() { return ChooseAnswer(console, settings, AnswerPlace{12, 6}, 5, items); }
  // The number shown by the countdown on a screen, or -1.
  static int Shown(const ScreenModel& screen) {
    const std::string row = Text(screen, 1, 1, 23);
    if (!row.starts_with("Осталось ")) return -1;
    return std::stoi(row.substr(std::string("Осталось ").size()));
  }
};

// The item whose first line is in the bar colours, 0 if none.
int Highlighted(const ScreenModel& screen) {
  int found = 0;
  for (int k = 1; k <= 5; ++k) {
    if (SameColours(screen, 10 + 2 * k, 6, 73, 14, 3) &&
        SameColours(screen, 11 + 2 * k, 6, 73, 14, 3)) {
      found = found == 0 ? k : -1;
    } else if (!SameColours(screen, 10 + 2 * k, 6, 73, 15, 1) ||
               !SameColours(screen, 11 + 2 * k, 6, 73, 15, 1)) {
      return -1;
    }
  }
  return found;
}

TEST(ChooseAnswerTest, ItemsCountdownAndStateOnReturn) {
  Chooser t;
  t.backend.Press(keys::Enter, 0);
  EXPECT_EQ(t.Choose(), 1);

  const ScreenModel& screen = t.console.Screen();
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(Text(screen, 10 + 2 * k, 6, 73), t.items[2 * k - 1]) << k;
    EXPECT_EQ(Text(screen, 11 + 2 * k, 6, 73), t.items[2 * k]) << k;
  }
  EXPECT_EQ(Highlighted(screen), 1);
  EXPECT_EQ(Text(screen, 1, 1, 24), "Осталось 40 секунд ...  ");
  EXPECT_TRUE(SameColours(screen, 1, 1, 23, 12, 0));
  EXPECT_EQ(t.console.CurrentFg(), 12);
  EXPECT_EQ(t.console.CurrentBg(), 0);
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_FALSE(screen.cursorVisible);
}

TEST(ChooseAnswerTest, Keys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int result;
    int highlighted;  // on the screen when the call returned
  };
  const Key f1 = keys::F1;
  const std::vector<Case> cases = {
      {"Enter", {keys::Enter}, 1, 1},
      {"Down Enter", {keys::Down, keys::Enter}, 2, 2},
      {"Up on item 1 wraps to 5", {keys::Up, keys::Enter}, 5, 5},
      {"Down on item 5 wraps to 1",
       {keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Enter},
       1,
       1},
      {"Up Up Down", {keys::Up, keys::Up, keys::Down, keys::Enter}, 5, 5},
      {"other keys change nothing",
       {keys::Down, keys::Left, keys::Right, Key::Char('x'), f1, keys::Space, keys::Enter},
       2,
       2},
      {"Esc", {keys::Esc}, 0, 1},
      {"Esc after moving", {keys::Down, keys::Down, keys::Esc}, 0, 3},
  };
  for (const auto& c : cases) {
    Chooser t;
    for (const Key& key : c.keys) t.backend.Press(key, 0.3);
    EXPECT_EQ(t.Choose(), c.result) << c.name;
    EXPECT_EQ(Highlighted(t.console.Screen()), c.highlighted) << c.name;
    EXPECT_EQ(t.backend.KeysLeft(), 0u) << c.name;
  }
}

TEST(ChooseAnswerTest, KeysTypedAheadAreTakenOnePerPass) {
  Chooser t;
  t.backend.Press(keys::Down).Press(keys::Down).Press(keys::Enter).Press(keys::Esc);
  EXPECT_EQ(t.Choose(), 3);
  EXPECT_EQ(t.console.PollKey(), kEscText);  // still waiting for the next reader
}

TEST(ChooseAnswerTest, CountsDownToATimeOutAfterFortySeconds) {
  Chooser t;
  const double start = t.backend.SteadySeconds();
  EXPECT_EQ(t.Choose(), 0);
  const double elapsed = t.backend.SteadySeconds() - start;
  EXPECT_GE(elapsed, 40.0);
  EXPECT_LT(elapsed, 40.01);

  // Each number appears when the remaining time rounds to it: 40 at the
  // start, s at 39.5 - s seconds (an odd s an instant later), 0 during the
  // last half second, shown with the space left over from the longer text.
  std::vector<int> seen;
  for (const auto& shot : t.backend.shots) {
    const int s = Chooser::Shown(shot.screen);
    if (s < 0 || (!seen.empty() && seen.back() == s)) continue;
    seen.push_back(s);
    const double at = shot.at - start;
    if (s == 40) {
      EXPECT_LT(at, 0.01);
    } else {
      EXPECT_NEAR(at, 39.5 - s, 0.01) << s;
    }
  }
  ASSERT_EQ(seen.size(), 41u);
  for (int i = 0; i <= 40; ++i) EXPECT_EQ(seen[i], 40 - i);
  EXPECT_EQ(Text(t.console.Screen(), 1, 1, 24), "Осталось 0 секунд ...   ");
  EXPECT_TRUE(SameColours(t.console.Screen(), 1, 1, 22, 12, 0));

  // It sleeps between the changes of the number instead of polling.
  EXPECT_LT(t.backend.PresentCount(), 200);
}

TEST(ChooseAnswerTest, AKeyInThePassThatFindsTheTimeGoneIsDropped) {
  Chooser t;
  const double start = t.backend.SteadySeconds();
  t.backend.PressAt(start + 40, keys::Enter);
  EXPECT_EQ(t.Choose(), 0);
  EXPECT_EQ(t.backend.KeysLeft(), 0u);
  EXPECT_EQ(t.console.PollKey(), "");
}

TEST(ChooseAnswerTest, AKeyJustBeforeTheEndStillCounts) {
  Chooser t;
  const double start = t.backend.SteadySeconds();
  t.backend.PressAt(start + 39.99, keys::Enter);
  EXPECT_EQ(t.Choose(), 1);
}

TEST(ChooseAnswerTest, KeysNeverRestartTheCountdown) {
  Chooser t;
  const double start = t.backend.SteadySeconds();
  t.backend.PressAt(start + 10, keys::Down).PressAt(start + 30, Key::Char('a'));
  EXPECT_EQ(t.Choose(), 0);
  EXPECT_NEAR(t.backend.SteadySeconds() - start, 40, 0.01);
  EXPECT_EQ(Highlighted(t.console.Screen()), 2);
}

TEST(ChooseAnswerTest, AQuestionOpenAtMidnightStillTimesOutAfterFortySeconds) {
  Chooser t(WallTime{2026, 9, 1, 23, 59, 50, 0});
  const double start = t.backend.SteadySeconds();
  EXPECT_EQ(t.Choose(), 0);
  EXPECT_NEAR(t.backend.SteadySeconds() - start, 40, 0.01);
  EXPECT_LT(t.console.SecondsSinceMidnight(), 31);  // the wall clock did pass midnight
  int highest = -1;
  for (const auto& shot : t.backend.shots) highest = std::max(highest, Chooser::Shown(shot.screen));
  EXPECT_EQ(highest, 40);
}

}  // namespace
}  // namespace exam
