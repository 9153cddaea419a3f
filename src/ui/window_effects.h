// Windows that grow from their centre column when opened and narrow towards
// it when closed.
#pragma once

#include "console/text_console.h"
#include "ui/drawing_settings.h"

namespace exam {

void OpenWindow(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
                int right);
void CloseWindow(TextConsole& console, DrawingSettings& settings, int top, int left, int bottom,
                 int right);

// A window's rectangle as OpenWindow and CloseWindow take it (the window
// drawn may end up to three columns further right): one name for the
// rectangle of a window that is opened in one place and closed in another.
struct WindowRect {
  int top, left, bottom, right;
};

inline void OpenWindow(TextConsole& console, DrawingSettings& settings, const WindowRect& w) {
  OpenWindow(console, settings, w.top, w.left, w.bottom, w.right);
}
inline void CloseWindow(TextConsole& console, DrawingSettings& settings, const WindowRect& w) {
  CloseWindow(console, settings, w.top, w.left, w.bottom, w.right);
}

}  // namespace exam
