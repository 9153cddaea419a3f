// Writes for the drawing routines that stop at the right edge of the screen:
// a frame, shadow, field or text reaching past column 80 is cut there
// instead of running on into column 1 of the next row.
#pragma once

#include <string>
#include <string_view>

#include "console/text_console.h"

namespace exam {

// Write(text), cut at column 80 of the cursor's row.
void WriteInRow(TextConsole& console, std::string_view text);
// WriteInRow(text), then a line end.
void WriteLineInRow(TextConsole& console, std::string_view text);

// count copies of ch, none if count is below 1.
std::string RepeatChar(char ch, int count);

}  // namespace exam
