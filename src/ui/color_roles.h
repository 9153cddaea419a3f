// Colours that mean the same on every screen that uses them.
#pragma once

#include "console/pc_color.h"

namespace exam {

// Yellow on red: the instructions' window and its box about the time
// limit, and every warning the station shows after the test (the record or
// the journal not written, a wait for the results file, the pause after a
// wrong code).
inline constexpr ColorPair kWarningColors{PcColor::Yellow, PcColor::Red};

}  // namespace exam
