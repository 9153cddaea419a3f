// The words of an HTML fragment, for question texts exported from Moodle.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

// Parsed with libxml2's HTML parser, as a browser would: tags dropped
// (block tags such as <p> and <br> separate words, inline ones such as <b>
// do not), every HTML entity decoded, scripts and styles left out, blanks
// made single spaces. A no-break space becomes a space.
std::string HtmlToText(std::string_view html);

}  // namespace exam::admin
