// The text formats Moodle marks its texts with ("[html]", "[plain]",
// "[moodle]", "[markdown]" in front of a GIFT text; format="..." in XML),
// and the plain words of a text in each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

enum class TextFormat { Plain, Html, Moodle, Markdown };

struct MarkedText {
  std::optional<TextFormat> format;  // nothing: the text carries no marker
  std::string_view text;             // after the marker
};

// A GIFT text with its format marker, if it begins with one.
MarkedText SplitFormatMarker(std::string_view text);

// A Moodle XML format attribute: "html", "moodle_auto_format",
// "plain_text", "markdown"; HTML for anything else.
TextFormat XmlTextFormat(std::string_view attribute);

// The words of a text: HTML (and Moodle's own format, which allows HTML)
// through HtmlToText, Markdown without its emphasis, code and link marks,
// plain text as it is (the bank writer makes its blanks single spaces).
// Pictures the text shows (HTML's <img> and other media, Markdown's
// ![alt](file), links to files stored with the question) are added to
// pictures, by their file names.
std::string TextInFormat(std::string_view text, TextFormat format,
                         std::vector<std::string>* pictures = nullptr);

// The first TeX formula in a text, as Moodle's TeX filter finds them
// between \( and \), \[ and \], $$ and $$ or [tex] and [/tex]; nothing when
// there is none.
std::optional<std::string> FirstTexFormula(std::string_view text);

}  // namespace exam::admin
