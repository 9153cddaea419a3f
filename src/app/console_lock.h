// The console lock that holds the station after a test until a supervisor
// types a code.
#pragma once

#include "console/text_console.h"
#include "records/station_settings.h"

namespace exam {

// Takes keys in attempts of three until an attempt matches one of the codes;
// a space starts the attempt afresh. Nothing is echoed and a wrong code
// passes silently, but it costs a pause in which keys are ignored
// (CodeThrottle); there is no limit on the number of attempts.
void RunConsoleLock(TextConsole& console, const LockCodes& codes);

}  // namespace exam
