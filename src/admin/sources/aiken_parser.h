// Aiken, the one-right-answer question format:
//
//   Question text (one or more lines)
//   A) first option
//   B. second option
//   ANSWER: B
//
// Options are capital Latin letters followed by ")" or "." (a space after
// it is usual but not needed); a line after an option that is none of these continues it. The
// question ends at its ANSWER line. The right option is worth 100 %, the others 0; every question
// weighs 1.
#pragma once

#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

SourceBank ParseAiken(std::string_view utf8, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace exam::admin
