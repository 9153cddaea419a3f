// The words of an HTML fragment, for question texts exported from Moodle.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

// Tags dropped (block tags such as <p> and <br> separate words, inline ones
// such as <b> do not), entities decoded, blanks made single spaces.
std::string HtmlToText(std::string_view html);

}  // namespace exam::admin
