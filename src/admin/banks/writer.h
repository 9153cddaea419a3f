// Turns a parsed question source into the bytes of a bank file the station
// loads: CP866, CR LF, per question 3 text lines, 10 answer lines and one
// line "v1,v2,v3,v4,v5,weight" of encoded fields. The same source always
// gives the same bytes.
#pragma once

#include <optional>
#include <string>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

// The bank, or nothing when something cannot be built (the reasons are in
// diagnostics as errors). Warnings and notes do not stop it.
std::optional<std::string> WriteBank(const SourceBank& source, const std::string& sourceName,
                                     Diagnostics& diagnostics);

}  // namespace exam::admin
