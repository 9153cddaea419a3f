// The console lock that holds the station after a test until a supervisor
// types a code.
#pragma once

#include <functional>

#include "console/text_console.h"
#include "records/station_settings.h"

namespace exam {

// Takes keys in attempts of three until an attempt matches one of the codes;
// a space starts the attempt afresh. Nothing is echoed; a wrong code costs a
// pause in which keys are ignored (CodeThrottle), shown on the top row with
// the number of wrong codes so far (SitOutPause) and gone again after it.
// There is no limit on the number of attempts.
void RunConsoleLock(TextConsole& console, const LockCodes& codes);

// A lock that goes on from an earlier one (a station started again at its
// seat): the wrong codes typed before count on, so the pauses keep
// doubling, and each new one is told, so that the seat keeps the count.
struct LockHistory {
  int wrongCodes = 0;
  std::function<void(int wrongCodes)> onWrongCode;
};
void RunConsoleLock(TextConsole& console, const LockCodes& codes, const LockHistory& history);

}  // namespace exam
