// Typographic characters that CP866 lacks, in the plain forms a station
// can show: quotes ‘ ’ “ ” « » as ' and ", dashes and the minus sign as -,
// … as ..., × as *, ≤ ≥ as <= >=, ± as +-, arrows as -> and <-. Spaces of other widths (the
// no-break space included) become spaces, and invisible ones (soft hyphen, zero-width space) go.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

struct PlainFormsResult {
  std::string text;                // UTF-8
  std::vector<char32_t> replaced;  // visible characters written plainly, each once
};

// Characters that are neither in the table nor valid UTF-8 stay as they
// are, for the bank writer to refuse.
PlainFormsResult WithPlainForms(std::string_view utf8);

// "’ as ', – as -" for a message.
std::string DescribeReplacements(const std::vector<char32_t>& replaced);

// What a teacher can write in place of a character CP866 lacks and that
// has no plain form above: "<>" for ≠, "pi" for π, "e" for é, "^2" for ²;
// nothing when there is no obvious one.
std::optional<std::string_view> SuggestedReplacement(char32_t ch);

}  // namespace exam::admin
