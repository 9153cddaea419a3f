// Questions about what a screen model shows, for tests.
#pragma once

#include <string>

#include "console/screen_model.h"

namespace exam::fixtures {

// Row r of the screen, columns from..to, as UTF-8.
std::string Text(const ScreenModel& screen, int row, int from = 1, int to = kColumns);

// True when every cell of the rectangle equals cell.
bool AllCells(const ScreenModel& screen, int top, int left, int bottom, int right,
              const Cell& cell);

}  // namespace exam::fixtures
