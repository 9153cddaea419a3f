// The shared drawing settings every frame, field and menu reads. Callers set
// them immediately before each drawing call.
#pragma once

#include <string>

namespace exam {

struct DrawingSettings {
  float FillFg = 0, FillBg = 0;    // cleared areas: the desk
  float FrameFg = 0, FrameBg = 0;  // border, interior and title of a frame
  float ItemFg = 0, ItemBg = 0;    // input fields, items not highlighted
  float MarkFg = 0, MarkBg = 0;    // the highlighted item
  std::string WindowTitle;         // CP866; drawn and emptied by the next titled frame
};

// Puts the eight colours back to their defaults; WindowTitle stays.
void SetDefaultColors(DrawingSettings& settings);

}  // namespace exam
