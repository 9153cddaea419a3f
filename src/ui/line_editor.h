// A one-line text field of fixed width.
#pragma once

#include <string>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// Edits text in a field of width cells at (row, column) until Enter (returns
// the text as typed) or Esc (returns the empty text).
std::string EditLine(TextConsole& console, const DrawingSettings& settings, int row, int column,
                     int width, std::string text);

}  // namespace exam
