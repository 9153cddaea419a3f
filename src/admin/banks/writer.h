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

// A question is unfit when it breaks only the station's limits: a text
// longer than its lines, more than five answers, characters CP866 lacks, a
// picture or a TeX formula (the last two are warnings, the others errors).
struct BankWriting {
  bool skipUnfit = false;  // leave unfit questions out, each with a warning
  // Filled in by WriteBank:
  int written = 0;           // questions in the bank (or that would be, but for errors)
  int leftOut = 0;           // unfit questions left out (skipUnfit)
  int unfitRefused = 0;      // unfit questions refused with errors (without skipUnfit)
  bool otherErrors = false;  // errors other than those of unfit questions, the source's too
};

std::optional<std::string> WriteBank(const SourceBank& source, const std::string& sourceName,
                                     Diagnostics& diagnostics, BankWriting& writing);

}  // namespace exam::admin
