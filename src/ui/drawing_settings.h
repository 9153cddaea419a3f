// The shared drawing settings every frame, field and menu reads. Callers set
// them immediately before each drawing call.
#pragma once

#include <string>

#include "console/pc_color.h"

namespace exam {

struct DrawingSettings {
  ColorPair Fill;           // cleared areas: the desk
  ColorPair Frame;          // border, interior and title of a frame
  ColorPair Item;           // input fields, items not highlighted
  ColorPair Mark;           // the highlighted item
  std::string WindowTitle;  // CP866; drawn and emptied by the next titled frame
};

// Puts the eight colours back to their defaults; WindowTitle stays.
void SetDefaultColors(DrawingSettings& settings);

}  // namespace exam
