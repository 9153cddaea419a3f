#include "app/start_screen.h"

#include "ui/frame.h"

namespace exam {

void DrawDesk(TextConsole& console, DrawingSettings& settings) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  settings.Frame = {PcColor::Yellow, PcColor::Cyan};
  // Negative top: no shadow; negative right: a single-line border.
  DrawFrame(console, settings, -2, 1, 24, -80);
  SetDefaultColors(settings);
}

}  // namespace exam
