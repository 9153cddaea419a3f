/*
 * Clears the screen to black, draws the framed desk and then restores the default colours its
 * frame had replaced.
 */
#include "ui/desk.h"

#include "ui/frame.h"

namespace exam {

void DrawDesk(TextConsole& console, DrawingSettings& settings) {
  console.SetColor(PcColor::White, PcColor::Black);
  console.ClearScreen();
  settings.Frame = {PcColor::Yellow, PcColor::Cyan};
  DrawFrame(console, settings, 2, 1, 24, 80, FrameOptions{.shadow = false, .singleLine = true});
  SetDefaultColors(settings);
}

}  // namespace exam
