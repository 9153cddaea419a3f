// The pause after a wrong code at the console lock, as the supervisor sees
// it: a line on the top row, which the lock screen leaves empty, says how
// long keys are not taken and how many wrong codes have been typed.
#pragma once

#include <string>

#include "console/text_console.h"

namespace exam {

// The top row's line (CP866) with the whole seconds left and the wrong
// codes typed since the station locked.
std::string PauseNoticeText(int secondsLeft, int wrongCodes);

// Ignores keys for `seconds` of the console's clock, and after that until
// no key has come for CodeThrottle::kStillSeconds: no key typed during the
// pause, nor the rest of a code begun in it, becomes part of the next code.
// Meanwhile the line counts the seconds down; the top row is put back when
// the pause is over.
void SitOutPause(TextConsole& console, double seconds, int wrongCodes);

}  // namespace exam
