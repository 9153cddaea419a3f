// The windows a station can start with in place of the menu, when its seat
// was left in a state it must not leave without a supervisor: a test to be
// taken up again, a damaged state, a seat another station holds, an
// attempt that cannot go on. Each holds the console lock until a code.
#pragma once

#include <string>
#include <vector>

#include "app/console_lock.h"
#include "console/text_console.h"
#include "records/station_settings.h"
#include "ui/drawing_settings.h"

namespace exam {

enum class SeatNotice {
  Resume,     // a test interrupted: the code lets it go on
  Damaged,    // the seat's state cannot be read: the code leads to the farewell
  Busy,       // another station holds the seat: the code lets this one run without it
  Abandoned,  // the interrupted test cannot go on (its bank changed)
};

// Shows the window of kind with its lines (CP866, at most 60 columns
// each), holds the lock and removes the window once a code is accepted.
void ShowSeatNotice(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                    SeatNotice kind, const std::vector<std::string>& lines,
                    const LockHistory& history = {});

}  // namespace exam
