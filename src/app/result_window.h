// The results window: the mark, then the console lock over it.
#pragma once

#include "console/text_console.h"
#include "records/station_settings.h"
#include "ui/drawing_settings.h"

namespace exam {

// Shows the mark in the results window, holds the console lock and removes
// the window once a code has been accepted. When the record could not be
// written (recorded = false) the window also says so, so that the mark is
// seen and can be noted by hand.
void ShowMarkAndLock(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                     float mark, bool recorded);

}  // namespace exam
