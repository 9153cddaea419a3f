// The words of an HTML fragment, for question texts exported from Moodle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

// Parsed with libxml2's HTML parser, as a browser would: tags dropped
// (block tags such as <p> and <br> separate words, inline ones such as <b>
// do not), every HTML entity decoded, scripts and styles left out, blanks
// made single spaces. A no-break space becomes a space. The pictures and
// other media it shows (<img>, <svg>, <video>, <audio>, <object>,
// <embed>, <iframe>) and the files stored with the question that it links
// to (@@PLUGINFILE@@) are added to pictures, by their names.
std::string HtmlToText(std::string_view html, std::vector<std::string>* pictures = nullptr);

// A picture's name for a message, from where the source finds it: the
// file name of a path or URL, the media type of a data: URL, at most 40
// characters, control characters as '?'.
std::string PictureName(std::string_view source);

}  // namespace exam::admin
