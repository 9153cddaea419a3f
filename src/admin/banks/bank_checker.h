// Reads a bank file exactly as the station does and reports whatever would
// make the station stop or misbehave with it.
#pragma once

#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"

namespace exam::admin {

// Errors: the station stops (a read error, too few questions, a question
// line it cannot place) or scores other than the file seems to say (a
// field that is not two upper-case hexadecimal digits, a weight that is
// not last on its line). Warnings: it works, but not as meant (lines cut
// or over the frame, control characters, questions never read or worth
// nothing, a highest mark below 5). Notes: the last question is never
// asked; the highest mark.
void CheckBank(std::string_view bytes, const std::string& fileName, Diagnostics& diagnostics);

// Whether bank check finds an error in the bank: the station would stop on
// it, or score other than the file seems to say. reason is then the first
// error, with its line ("line 12: ...").
bool StationWouldStopOn(std::string_view bytes, std::string& reason);

}  // namespace exam::admin
