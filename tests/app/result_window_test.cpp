#include "app/result_window.h"

#include <gtest/gtest.h>

#include "app/start_screen.h"
#include "console/scripted_backend.h"
#include "support/screen_golden.h"

namespace exam {
namespace {

using testing::ExpectGoldenScreen;
using testing::ScriptedConsole;
using testing::Text;

TEST(ResultWindowTest, TheMarkAndTheLockOverTheDesk) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  EXPECT_THROW(ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, true),
               ScriptExhausted);
  ExpectGoldenScreen(s.console.Screen(), "app_results");
  EXPECT_EQ(s.backend.BeepCount(), 2);
  EXPECT_TRUE(settings.WindowTitle.empty());
}

TEST(ResultWindowTest, ARecordNotWrittenIsSaidInTheWindow) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  EXPECT_THROW(ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, false),
               ScriptExhausted);
  ExpectGoldenScreen(s.console.Screen(), "app_results_not_recorded");
  const ScreenModel& screen = s.console.Screen();
  EXPECT_EQ(Text(screen, 12, 23, 57), "Результат НЕ ЗАПИСАН в student.rez!");
  EXPECT_EQ(screen.At(12, 23).fg, 14);
  EXPECT_EQ(screen.At(12, 23).bg, 4);
  EXPECT_EQ(Text(screen, 11, 25, 51), "Ваша оценка - 4.50 бала(ов)");
}

TEST(ResultWindowTest, AnAcceptedCodeRemovesTheWindow) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  const std::string desk = DumpText(s.console.Screen());
  s.backend.Type("ab ").Type("wxp").Type("!");
  ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 5, true);
  EXPECT_EQ(DumpText(s.console.Screen()), desk);
  EXPECT_EQ(s.console.PollKey(), "!");
}

}  // namespace
}  // namespace exam
