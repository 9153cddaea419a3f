// The faults students find in a bank that the station reads without
// trouble: answers or questions that repeat, a key without one full-value
// answer, and a right answer given away by its length or its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "admin/core/diagnostics.h"
#include "admin/core/line_index.h"
#include "records/bank_reader.h"

namespace exam::admin {

// Warnings about the records the station reads (question 1 first); only
// the askable ones, all but the last, are held to the key's rules. None of
// them changes what builds.
void CheckAnswerKeys(const std::vector<RawRecord>& records, const LineIndex& lines,
                     const std::string& fileName, Diagnostics& diagnostics);

// The same for a bank's bytes, when the station reads them to their end
// and finds enough questions to ask; nothing is said of any other bank,
// which CheckBank refuses already.
void CheckAnswerKeys(std::string_view bytes, const std::string& fileName, Diagnostics& diagnostics);

}  // namespace exam::admin
