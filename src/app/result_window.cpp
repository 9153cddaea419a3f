#include "app/result_window.h"

#include "app/console_lock.h"
#include "console/cp866.h"
#include "console/number_text.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {

void ShowMarkAndLock(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                     float mark, bool recorded) {
  settings.WindowTitle = Cp("╡ РЕЗУЛЬТАТЫ ╞");
  console.Beep();
  settings.Frame = {PcColor::LightCyan, PcColor::Red};
  OpenWindow(console, settings, 9, 5, 14, 75);
  console.MoveCursor(11, 25);
  console.WriteLine(Cp("Ваша оценка - ") + TwoDecimalText(mark) + Cp(" бала(ов)"));
  if (!recorded) {
    console.SetColor(PcColor::Yellow, PcColor::Red);
    CenterText(console, 5, 76, 12, Cp("Результат НЕ ЗАПИСАН в student.rez!"));
  }
  console.MoveCursor(13, 17);
  console.SetColor(PcColor::Blue, PcColor::Green);
  console.WriteLine(Cp("  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            "));
  console.Beep();
  RunConsoleLock(console, codes);
  CloseWindow(console, settings, 9, 5, 14, 75);
}

}  // namespace exam
