// A bank file decoded for people: as a listing, or as GIFT that
// `examctl bank build` turns back into the same bank.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/sources/bank_source.h"
#include "records/bank_reader.h"

namespace exam::admin {

// Each question with its lines, its weight and its answers with their
// values, in UTF-8. Answer lines are shown as the station keeps them (67
// characters at most).
std::string BankListing(const std::vector<RawRecord>& records);

// A CP866 text of a bank in UTF-8; its '\n' line breaks stay breaks
// (Cp866ToUtf8 would show them as the glyph of code 10).
std::string SourceUtf8(std::string_view cp866);

// The questions as GIFT, in UTF-8.
std::string BankAsGift(const std::vector<RawRecord>& records, std::string_view bankName);

// Whether building gift gives back exactly bankBytes; the line of the bank
// where they first differ when not (0 when it does not build at all).
std::optional<int> GiftRebuildDifference(std::string_view bankBytes, std::string_view gift);

// The same for a source already parsed.
std::optional<int> RebuildDifference(std::string_view bankBytes, const SourceBank& source);

}  // namespace exam::admin
