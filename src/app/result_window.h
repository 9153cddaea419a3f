// The results window: the mark, then the console lock over it.
#pragma once

#include "app/console_lock.h"
#include "app/record_append.h"
#include "console/text_console.h"
#include "records/station_settings.h"
#include "ui/drawing_settings.h"

namespace exam {

// Shows the mark in the results window, holds the console lock and removes
// the window once a code has been accepted. Unless the record was written
// the window also says what became of it: not written, so that the mark is
// noted by hand, or written but unconfirmed, so that it is not added twice.
void ShowMarkAndLock(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                     float mark, RecordState record, const LockHistory& history = {});

}  // namespace exam
