// The screen desk the station's windows open on; shared by the toolkit's
// and the test engine's tests.
#pragma once

#include "console/text_console.h"
#include "ui/drawing_settings.h"
#include "ui/frame.h"

namespace exam::fixtures {

// A cell of the desk: a blue space on cyan.
inline const Cell kDeskCell{' ', 1, 3};

// Sets the default colours and makes the whole screen desk.
inline void ShowDesk(TextConsole& console, DrawingSettings& settings) {
  SetDefaultColors(settings);
  ClearArea(console, settings, 1, 1, 25, 80);
}

}  // namespace exam::fixtures
