// How the lines of a bank record are kept once loaded: what the question
// window centres and what the answer list writes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exam {

// Stored answer lines are exactly this wide: a space and 67 characters.
inline constexpr std::size_t kAnswerWidth = 68;

// " " + line + " ": a question line with a space on either side.
std::string StoredQuestionLine(std::string_view line);

// The first 68 characters of " " + line + 68 spaces: longer lines are cut,
// shorter ones padded, so the highlight bar is always as wide.
std::string StoredAnswerLine(std::string_view line);

}  // namespace exam
