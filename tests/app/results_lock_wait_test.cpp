#include "app/results_lock_wait.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "ui/desk.h"
#include "ui/drawing_settings.h"

namespace exam {
namespace {

using fixtures::ExpectGoldenScreen;
using fixtures::ScriptedConsole;
using fixtures::Text;

const std::string kLine = "Ожидание записи результата: файл student.rez занят ...";

// Waits step by step until the virtual clock reaches `until`; false when
// the wait gave up before.
bool WaitUntil(ResultsLockWait& wait, ScriptedConsole& s, double until) {
  while (s.backend.SteadySeconds() < until) {
    if (!wait.WaitStep()) return false;
  }
  return true;
}

TEST(ResultsLockWaitTest, SaysWhatItWaitsForAfterAMomentAndGivesUpAfterTheLimit) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  const ScreenModel desk = s.console.Screen();
  // Keys typed while the station waits go nowhere: the lock that follows
  // must not take them as the start of a code.
  s.backend.Type("QZ", 1).Type("M", 5);
  {
    ResultsLockWait wait(s.console);
    ASSERT_TRUE(WaitUntil(wait, s, ResultsLockWait::kNoticeAfter - 0.1));
    EXPECT_EQ(DumpScreen(s.console.Screen()), DumpScreen(desk)) << "nothing shown at first";

    ASSERT_TRUE(WaitUntil(wait, s, ResultsLockWait::kNoticeAfter + 0.1));
    EXPECT_NE(Text(s.console.Screen(), 1).find(kLine), std::string::npos);
    ExpectGoldenScreen(s.console.Screen(), "app_results_lock_wait");

    EXPECT_FALSE(WaitUntil(wait, s, ResultsLockWait::kGiveUpAfter + 10));
    EXPECT_NEAR(s.backend.SteadySeconds(), ResultsLockWait::kGiveUpAfter,
                ResultsLockWait::kLongestRetryStep * 1.01);
    EXPECT_EQ(s.backend.KeysLeft(), 0u);
    EXPECT_TRUE(s.console.PollKey().empty());
  }
  EXPECT_EQ(DumpScreen(s.console.Screen()), DumpScreen(desk)) << "the row is put back";
}

}  // namespace
}  // namespace exam
