/*
 * Runs ShowMarkAndLock over a drawn desk on a scripted console and checks what it leaves on the
 * screen. Unless a test types a code, the keys run out while the lock waits, so the call ends in
 * ScriptExhausted and the window is examined as it stood at that moment. The last test supplies
 * the keys, so the call returns and the screen can be compared with the desk underneath.
 */
#include "app/result_window.h"

#include <gtest/gtest.h>

#include <string>

#include "app/start_screen.h"
#include "console/scripted_backend.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"

namespace exam {
namespace {

using fixtures::ExpectGoldenScreen;
using fixtures::ScriptedConsole;
using fixtures::Text;

TEST(ResultWindowTest, TheMarkAndTheLockOverTheDesk) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  EXPECT_THROW(ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, RecordState::Written),
               ScriptExhausted);
  ExpectGoldenScreen(s.console.Screen(), "app_results");
  EXPECT_EQ(s.backend.BeepCount(), 2);
  EXPECT_TRUE(settings.WindowTitle.empty());
}

TEST(ResultWindowTest, ARecordNotWrittenIsSaidInTheWindow) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  EXPECT_THROW(
      ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, RecordState::NotWritten),
      ScriptExhausted);
  ExpectGoldenScreen(s.console.Screen(), "app_results_not_recorded");
  const ScreenModel& screen = s.console.Screen();
  // Both column bounds are inclusive: 23 to 57 is 35 cells, exactly the length of this message.
  EXPECT_EQ(Text(screen, 12, 23, 57), "Результат НЕ ЗАПИСАН в student.rez!");
  EXPECT_EQ(screen.At(12, 23).fg, 14);
  EXPECT_EQ(screen.At(12, 23).bg, 4);
  EXPECT_EQ(Text(screen, 11, 25, 51), "Ваша оценка - 4.50 бала(ов)");
}

TEST(ResultWindowTest, ARecordOnTheDiskWithADoubtIsSaidToo) {
  // So that a supervisor does not write such a mark down a second time.
  struct Case {
    RecordState record;
    std::string row12;
  };
  const Case cases[] = {
      {RecordState::Unconfirmed, "Результат записан, но не подтвержден диском!"},
      {RecordState::WrittenCloseFailed, "Результат записан, но student.rez закрыт с ошибкой"},
  };
  for (const Case& c : cases) {
    ScriptedConsole s;
    DrawingSettings settings;
    DrawDesk(s.console, settings);
    EXPECT_THROW(ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, c.record),
                 ScriptExhausted);
    const ScreenModel& screen = s.console.Screen();
    // The two messages differ in length, so a wide span is read and its blanks trimmed. A blank
    // row would make `from` npos, and substr would then throw std::out_of_range.
    const std::string row = Text(screen, 12, 6, 75);
    const std::size_t from = row.find_first_not_of(' ');
    const std::size_t to = row.find_last_not_of(' ');
    EXPECT_EQ(row.substr(from, to - from + 1), c.row12);
    EXPECT_EQ(screen.At(12, 40).fg, 14);
    EXPECT_EQ(screen.At(12, 40).bg, 4);
  }
}

TEST(ResultWindowTest, AnAcceptedCodeRemovesTheWindow) {
  ScriptedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  const std::string desk = DumpText(s.console.Screen());
  // The "!" follows the accepted code and must still be queued after the call, which shows that
  // the lock reads no key beyond the one that opens it.
  s.backend.Type("ab ").Type("wxp").Type("!");
  ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 5, RecordState::Written);
  EXPECT_EQ(DumpText(s.console.Screen()), desk);
  EXPECT_EQ(s.console.PollKey(), "!");
}

}  // namespace
}  // namespace exam
