#include "app/start_screen.h"

#include "ui/frame.h"

namespace exam {

void DrawDesk(TextConsole& console, DrawingSettings& settings) {
  console.SetColor(15, 0);
  console.ClearScreen();
  settings.FrameFg = 14;
  settings.FrameBg = 3;
  // Negative top: no shadow; negative right: a single-line border.
  DrawFrame(console, settings, -2, 1, 24, -80);
  SetDefaultColors(settings);
}

}  // namespace exam
