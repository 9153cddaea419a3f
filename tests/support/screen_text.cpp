#include "support/screen_text.h"

#include "base/cp866.h"

namespace exam::fixtures {

std::string Text(const ScreenModel& screen, int row, int from, int to) {
  return Cp866ToUtf8(RowBytes(screen, row, from, to));
}

bool AllCells(const ScreenModel& screen, int top, int left, int bottom, int right,
              const Cell& cell) {
  // An empty rectangle, such as bottom below top, gives true.
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (!(screen.At(r, c) == cell)) return false;
    }
  }
  return true;
}

}  // namespace exam::fixtures
