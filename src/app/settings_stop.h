// The stop of a station whose settings file cannot be used.
#pragma once

#include "console/text_console.h"
#include "records/station_settings.h"

namespace exam {

// Shows which file and line are at fault on a cleared screen and ends the
// program normally, before any student screen is drawn.
[[noreturn]] void StopOnSettingsError(TextConsole& console, const SettingsError& error);

}  // namespace exam
