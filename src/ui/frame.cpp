/*
 * Draws boxes, blanked rectangles and centred text by placing the console cursor and writing one
 * row at a time, cut at the right edge of the screen. Boxes and blanked areas set their own
 * colours from the shared settings, while centred text takes whatever colours are current. Drawing
 * a box can also change those settings, because a title is used up once it is shown.
 */
#include "ui/frame.h"

#include <cmath>
#include <string>

#include "ui/row_write.h"

namespace exam {
namespace {

// The six border characters, CP866.
struct BorderSet {
  char topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal;
};

constexpr BorderSet kDoubleLine{'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD'};  // ╔ ╗ ╚ ╝ ║ ═
constexpr BorderSet kSingleLine{'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4'};  // ┌ ┐ └ ┘ │ ─
constexpr char kShadowBlock = '\xDB';                                             // █
constexpr PcColor kShadowFg = PcColor::Black;

// Column where a text of the given length starts when centred on left..right.
float CenteredColumn(int left, int right, std::size_t length) {
  // Left 10, right 20 and length 4 give 10 + (10 - 4) / 2 = 13. A text longer than the span starts
  // left of it: 10, 12 and 6 give 8. Halves are rounded down.
  return std::floor(static_cast<float>(left) +
                    (static_cast<float>(right - left) - static_cast<float>(length)) / 2);
}

}  // namespace

void DrawFrame(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
               int right, FrameOptions options) {
  const BorderSet& border = options.singleLine ? kSingleLine : kDoubleLine;
  const bool shadow = options.shadow;
  const ColorPair colors = settings.Frame;
  const int t = top;
  const int l = left;
  const int b = bottom;
  const int r = right;

  console.SetColor(colors);
  const int inside = r - l - 1;
  const std::string run = RepeatChar(border.horizontal, inside);
  const std::string middle = border.vertical + RepeatChar(' ', inside) + border.vertical;
  const std::string block(1, kShadowBlock);

  console.MoveCursor(t, l);
  WriteLineInRow(console, border.topLeft + run + border.topRight);
  for (int row = t + 1; row <= b - 1; ++row) {
    console.MoveCursor(row, l);
    WriteInRow(console, middle);
    if (shadow) {
      // Only the foreground changes: the block is black on whatever
      // background, and the frame colours come back for the next row.
      console.SetColor(kShadowFg);
      // The cursor already stands just right of the border, so the block lands in column r + 1
      // without another move.
      WriteLineInRow(console, block);
      console.SetColor(colors);
    }
  }
  console.MoveCursor(b, l);
  WriteInRow(console, border.bottomLeft + run + border.bottomRight);
  if (shadow) {
    console.SetColor(kShadowFg);
    WriteLineInRow(console, block);
    // With l = 10 and r = 20, ten blocks run from column 12 to 21, meeting the right-hand shadow
    // in column r + 1.
    console.MoveCursor(b + 1, l + 2);
    WriteLineInRow(console, RepeatChar(kShadowBlock, r - l));
    // The title below is written in the current colours, so the frame's have to be back first.
    console.SetColor(colors);
  }

  // A suppressed title stays pending for the next frame that allows one.
  if (options.title && !settings.WindowTitle.empty()) {
    // The title goes over the finished top border; written earlier, it would be overdrawn.
    console.MoveCursor(t, CenteredColumn(l, r, settings.WindowTitle.size()));
    WriteLineInRow(console, settings.WindowTitle);
    settings.WindowTitle.clear();
  }
}

void ClearArea(TextConsole& console, const DrawingSettings& settings, int top, int left, int bottom,
               int right) {
  console.SetColor(settings.Fill);
  // Both edge columns belong to the area, hence the + 1.
  const std::string blank = RepeatChar(' ', right - left + 1);
  for (int row = top; row <= bottom; ++row) {
    console.MoveCursor(row, left, 0);
    WriteInRow(console, blank);
  }
}

void CenterText(TextConsole& console, int left, int right, int row, std::string_view text) {
  console.MoveCursor(row, CenteredColumn(left, right, text.size()));
  WriteLineInRow(console, text);
}

}  // namespace exam
