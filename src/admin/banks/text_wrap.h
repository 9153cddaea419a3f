// Word wrapping of CP866 texts (one byte a character) into lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

// The words of text (split at spaces) filled into lines of at most width,
// each line as full as it can be. A word longer than width stands alone on
// a line that is too long; callers check.
std::vector<std::string> WrapGreedy(std::string_view text, std::size_t width);

// As few lines as WrapGreedy needs, but as even as possible (the least sum
// of squared gaps at the lines' ends). Centred lines look better so. A text
// of more than kMostBalancedLines lines, which no question or answer holds,
// keeps WrapGreedy's lines: balancing costs time and memory that grow with
// the lines times the words.
inline constexpr std::size_t kMostBalancedLines = 10;
std::vector<std::string> WrapBalanced(std::string_view text, std::size_t width);

}  // namespace exam::admin
