#include "ui/drawing_settings.h"

namespace exam {

void SetDefaultColors(DrawingSettings& settings) {
  settings.FillFg = 1;  // blue on cyan: the desk
  settings.FillBg = 3;
  settings.FrameFg = 15;  // white on blue
  settings.FrameBg = 1;
  settings.ItemFg = 15;  // white on blue
  settings.ItemBg = 1;
  settings.MarkFg = 1;  // blue on cyan
  settings.MarkBg = 3;
}

}  // namespace exam
