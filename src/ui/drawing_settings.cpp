/*
 * Resets the four colour pairs in place; Item matches Frame, and Mark matches Fill.
 */
#include "ui/drawing_settings.h"

namespace exam {

void SetDefaultColors(DrawingSettings& settings) {
  settings.Fill = {PcColor::Blue, PcColor::Cyan};
  settings.Frame = {PcColor::White, PcColor::Blue};
  settings.Item = {PcColor::White, PcColor::Blue};
  settings.Mark = {PcColor::Blue, PcColor::Cyan};
}

}  // namespace exam
