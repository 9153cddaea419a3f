#include "ui/window_effects.h"

#include <cmath>

#include "ui/frame.h"

namespace exam {
namespace {

// Half of n, rounded down also below zero.
int FloorHalf(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

}  // namespace

// Every frame is double-lined and shadowed; only the last one lets the
// pending title through, so the title appears once the window is full size.
void OpenWindow(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
                int right) {
  constexpr FrameOptions kGrowing{.title = false};
  const int centre = left + FloorHalf(right - left);
  DrawFrame(console, settings, top, centre - 1, bottom, centre + 1, kGrowing);
  console.EffectFrame();
  int width = 3;
  for (int x = centre - 2; x >= left; x -= 2) {
    width += 4;
    DrawFrame(console, settings, top, x, bottom, x + width - 1, kGrowing);
    console.EffectFrame();
  }
  // The final right border stands in column left + 3 + 4m, which may be up
  // to three columns right of the right column passed.
  DrawFrame(console, settings, top, left, bottom, left + width);
  console.EffectFrame();
}

// Each step clears three columns at the left and two at the right (border
// and shadow of an older, wider frame) down to the shadow row, then draws the
// next narrower frame; the last clear takes whatever is left.
void CloseWindow(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
                 int right) {
  const int half = FloorHalf(right - left);
  int width = 2 * half - 1;
  const int centre = left + half;
  for (int x = left + 2; x <= centre - 1; x += 2) {
    ClearArea(console, settings, top, x - 2, bottom + 1, x);
    ClearArea(console, settings, top, x + width, bottom + 1, x + width + 1);
    width -= 4;
    DrawFrame(console, settings, top, x, bottom, x + width, FrameOptions{.title = false});
    console.EffectFrame();
  }
  ClearArea(console, settings, top, left, bottom + 1, right);
  console.EffectFrame();
}

}  // namespace exam
