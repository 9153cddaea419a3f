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

}  // namespace exam
