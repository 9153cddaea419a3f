// A vertical menu of one-line entries with a highlight bar.
#pragma once

#include <span>
#include <string>

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// Entries 1..count of entries (index 0 unused) stand on rows top.. from
// column. Returns the entry chosen with Enter, or 0 after Esc.
int ChooseFromMenu(TextConsole& console, const DrawingSettings& settings, int top, int column,
                   int count, std::span<const std::string> entries);

}  // namespace exam
