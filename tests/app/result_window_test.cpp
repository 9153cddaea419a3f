#include "app/result_window.h"

#include <gtest/gtest.h>

#include <string>

#include "app/app_test_support.h"
#include "console/scripted_backend.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "ui/desk.h"

namespace exam {
namespace {

using fixtures::ExpectGoldenScreen;
using fixtures::FilmedConsole;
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

TEST(ResultWindowTest, APauseAfterWrongCodesIsShownOnTheTopRowUntilItIsOver) {
  FilmedConsole s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  // Four wrong codes, each after the pause of the one before: pauses of 1,
  // 2, 4 and 8 s, the last from 9 s to 17 s.
  s.backend.Type("aaa").Type("bbb", 1.5).Type("ccc", 2.5).Type("ddd", 5);
  // A supervisor types the code as the last pause ends (at 16.6, 16.9 and
  // 17.2 s): begun in the pause, it is dropped whole; the same code typed
  // once the line has gone (at 19 s) opens the lock.
  s.backend.Type("q", 7.6).Type("z", 0.3).Type("m", 0.3);
  s.backend.Type("qzm", 1.8);
  ShowMarkAndLock(s.console, settings, DefaultLockCodes(), 4.5f, RecordState::Written);
  EXPECT_NEAR(s.backend.SteadySeconds(), 19, 0.01) << "opened by the code typed at 19 s";
  EXPECT_EQ(s.backend.KeysLeft(), 0u);

  const ScreenModel locked = s.backend.ShownAt(0);
  ASSERT_EQ(Text(locked, 13, 17, 65), "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  EXPECT_EQ(Text(locked, 1), std::string(80, ' '));

  ExpectGoldenScreen(s.backend.ShownAt(9.5), "app_lock_pause");
  const std::string counting = "Пауза после неверного кода: 4 с, клавиши не принимаются. ";
  EXPECT_NE(Text(s.backend.ShownAt(13.5), 1).find(counting + "Неверных кодов: 4"),
            std::string::npos);
  // Between the pause's end and the supervisor's last letter of the
  // dropped code the line stays, with a second left.
  EXPECT_NE(Text(s.backend.ShownAt(17.5), 1).find("кода: 1 с,"), std::string::npos)
      << Text(s.backend.ShownAt(17.5), 1);
  const ScreenModel after = s.backend.ShownAt(18.5);
  EXPECT_EQ(DumpScreen(after), DumpScreen(locked)) << "the top row is put back";
}

}  // namespace
}  // namespace exam
