// The desk every screen of the run is drawn over.
#pragma once

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

// Clears the screen, draws the desk (a single-line frame on rows 2 to 24,
// yellow on cyan, rows 1 and 25 black) and puts the shared colours at their
// defaults.
void DrawDesk(TextConsole& console, DrawingSettings& settings);

}  // namespace exam
