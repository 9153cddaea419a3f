// Framed boxes with shadows and titles, cleared areas and centred text.
#pragma once

#include <string_view>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// A filled box on rows |top|..|bottom|, columns left..|right|. The signs are
// flags: top < 0 no shadow, bottom < 0 titles suppressed, right < 0 a
// single-line border instead of a double one.
void DrawFrame(TextConsole& console, DrawingSettings& settings, float top, float left, float bottom,
               float right);

// Blanks the rectangle in the Fill colours and hides the cursor.
void ClearArea(TextConsole& console, const DrawingSettings& settings, float top, float left,
               float bottom, float right);

// Writes text centred between the columns, in the current colours.
void CenterText(TextConsole& console, float left, float right, float row, std::string_view text);

}  // namespace exam
