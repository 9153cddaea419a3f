/*
 * Shows the mark in a window, adds a warning when the record's state calls for one, and then holds
 * the console lock. The window is opened first, the lines are written over it, and it is closed
 * only after the lock returns.
 */
#include "app/result_window.h"

#include <string>

#include "app/console_lock.h"
#include "base/cp866.h"
#include "base/number_text.h"
#include "ui/color_roles.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {

namespace {

constexpr WindowRect kResultsWindow{9, 5, 14, 75};

// What the window says about the record, on the row below the mark.
std::string RecordWarning(RecordState record) {
  // An empty text means there is nothing to warn about, and only Written leads to it. A record
  // that was written but closed badly or left unconfirmed gets its own wording, so that nobody
  // enters it a second time.
  switch (record) {
    case RecordState::Written:
      break;
    case RecordState::WrittenCloseFailed:
      return Cp("Результат записан, но student.rez закрыт с ошибкой");
    case RecordState::Unconfirmed:
      return Cp("Результат записан, но не подтвержден диском!");
    case RecordState::NotWritten:
    case RecordState::Abandoned:
      return Cp("Результат НЕ ЗАПИСАН в student.rez!");
  }
  return {};
}

}  // namespace

void ShowMarkAndLock(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                     float mark, RecordState record, const LockHistory& history) {
  settings.WindowTitle = Cp("╡ РЕЗУЛЬТАТЫ ╞");
  console.Beep();
  settings.Frame = {PcColor::LightCyan, PcColor::Red};
  OpenWindow(console, settings, kResultsWindow);
  console.MoveCursor(11, 25);
  console.WriteLine(Cp("Ваша оценка - ") + TwoDecimalText(mark) + Cp(" бала(ов)"));
  // Row 12 lies between the mark on row 11 and the lock's line on row 13, and stays blank without
  // a warning.
  if (const std::string warning = RecordWarning(record); !warning.empty()) {
    console.SetColor(kWarningColors);
    CenterText(console, 5, 76, 12, warning);
  }
  console.MoveCursor(13, 17);
  console.SetColor(PcColor::Blue, PcColor::Green);
  console.WriteLine(Cp("  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            "));
  console.Beep();
  RunConsoleLock(console, codes, history);
  CloseWindow(console, settings, kResultsWindow);
}

}  // namespace exam
