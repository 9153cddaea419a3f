#include "app/instructions.h"

#include "console/cp866.h"
#include "ui/window_effects.h"

namespace exam {

std::string ShowInstructions(TextConsole& console, DrawingSettings& settings) {
  settings.FrameFg = 14;
  settings.FrameBg = 4;
  OpenWindow(console, settings, 7, 9, 17, 71);

  console.SetColor(15, 4);
  console.MoveCursor(8, 15);
  console.WriteLine(Cp("Вы должны ответить на 5 вопросов, по каждому из которых"));
  console.MoveCursor(9, 12);
  console.WriteLine(Cp("предлагается от трех до пяти ответов. Установите курсор на"));
  console.MoveCursor(10, 12);
  console.WriteLine(Cp("выбранный Вами ответ и нажмите <Enter>."));

  console.SetColor(14, 4);
  console.MoveCursor(11, 12);
  console.WriteLine(Cp("┌────────────────────────────────────────────────────────┐"));
  console.MoveCursor(12, 12);
  console.WriteLine(Cp("│  На принятие решения Вам дается 40 секунд, после чего  │"));
  console.MoveCursor(13, 12);
  console.WriteLine(Cp("│               ответ не засчитывается.                  │"));
  console.MoveCursor(14, 12);
  console.WriteLine(Cp("└────────────────────────────────────────────────────────┘"));

  console.SetColor(15, 0);
  console.MoveCursor(16, 17);
  console.WriteLine(Cp("<   Для начала работы нажмите любую клавишу   >"));

  std::string startKey = console.WaitKey();
  CloseWindow(console, settings, 7, 9, 17, 71);
  return startKey;
}

}  // namespace exam
