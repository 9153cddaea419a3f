// Framed boxes with shadows and titles, cleared areas and centred text.
#pragma once

#include <string_view>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

struct FrameOptions {
  bool shadow = true;       // a black shadow right of and below the box
  bool title = true;        // draws the pending WindowTitle, which empties it
  bool singleLine = false;  // a single-line border instead of a double one
};

// A filled box on rows top..bottom, columns left..right, in the Frame
// colours. A title not drawn stays pending for the next frame that allows one.
void DrawFrame(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
               int right, FrameOptions options = {});

// Blanks the rectangle in the Fill colours and hides the cursor.
void ClearArea(TextConsole& console, const DrawingSettings& settings, int top, int left, int bottom,
               int right);

// Writes text centred between the columns, in the current colours.
void CenterText(TextConsole& console, int left, int right, int row, std::string_view text);

}  // namespace exam
