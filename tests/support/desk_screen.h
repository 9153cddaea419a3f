// The screen desk the station's windows open on, and a question about the
// cells of a screen; shared by the toolkit's and the testing engine's tests.
#pragma once

#include "console/screen_model.h"
#include "console/text_console.h"
#include "ui/drawing_settings.h"
#include "ui/frame.h"

namespace exam::testing {

// A cell of the desk: a blue space on cyan.
inline const Cell kDeskCell{' ', 1, 3};

// Sets the default colours and makes the whole screen desk.
inline void ShowDesk(TextConsole& console, DrawingSettings& settings) {
  SetDefaultColors(settings);
  ClearArea(console, settings, 1, 1, 25, 80);
}

// True when every cell of the rectangle equals cell.
inline bool AllCells(const ScreenModel& screen, int top, int left, int bottom, int right,
                     const Cell& cell) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (!(screen.At(r, c) == cell)) return false;
    }
  }
  return true;
}

}  // namespace exam::testing
