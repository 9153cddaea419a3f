#include "app/identification.h"

#include "console/cp866.h"
#include "console/number_text.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/window_effects.h"

namespace exam {

bool IdentifyStudent(TextConsole& console, DrawingSettings& settings, Examination& run) {
  run.Surname.clear();
  run.StudyGroup.clear();

  settings.FrameFg = 15;
  settings.FrameBg = 2;
  settings.ItemFg = 14;
  settings.ItemBg = 1;
  OpenWindow(console, settings, 8, 16, 10, 61);
  console.MoveCursor(9, 19);
  console.WriteLine(Cp("Укажите свою фамилию:"));
  run.Surname = EditLine(console, settings, 9, 41, 20, run.Surname);
  if (run.Surname.empty()) return false;
  run.Surname = UpperText(run.Surname);

  settings.FrameFg = 15;
  settings.FrameBg = 7;
  settings.ItemFg = 15;
  settings.ItemBg = 1;
  OpenWindow(console, settings, 13, 14, 15, 63);
  console.MoveCursor(14, 17);
  console.WriteLine(Cp("Укажите свою учебную группу (el-12-99):"));
  // The field covers the prompt's closing colon.
  run.StudyGroup = EditLine(console, settings, 14, 55, 8, run.StudyGroup);
  if (run.StudyGroup.empty()) return false;
  run.StudyGroup = UpperText(run.StudyGroup);

  ClearArea(console, settings, 5, 5, 20, 75);
  return true;
}

}  // namespace exam
