// Cutting blanks off both ends of a text.
#pragma once

#include <string_view>

namespace exam {

// text without the characters of blanks at either end.
std::string_view Trim(std::string_view text, std::string_view blanks);

}  // namespace exam
