// Aiken, the one-right-answer question format:
//
//   Question text (one or more lines)
//   A) first option
//   B. second option
//   ANSWER: B
//
// Options are capital Latin letters followed by ")" or "." (a space after
// it is usual but not needed), each on one line; the question text may take
// several. After the options a line that is neither an option nor the ANSWER
// line is an error, unless it is a keyword line such as "NUMBERING: 123",
// which is ignored with a warning. The question ends at its ANSWER line. The
// right option is worth 100 %, the others 0; every question weighs 1.
#pragma once

#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

SourceBank ParseAiken(std::string_view utf8, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace exam::admin
