/*
 * Turns HTML into plain text: one pass removes tags, decodes entities and makes line breaks
 * spaces, and a second replaces no-break spaces. Both may add spaces freely, because
 * CollapseBlanks reduces the runs at the end.
 */
#include "admin/html_text.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "admin/source_text.h"
#include "console/cp866.h"

namespace exam::admin {
namespace {

struct NamedEntity {
  std::string_view name;
  char32_t ch;
};

constexpr NamedEntity kEntities[] = {
    {"amp", U'&'},    {"lt", U'<'},    {"gt", U'>'},    {"quot", U'"'},       {"apos", U'\''},
    {"nbsp", U' '},   {"laquo", U'«'}, {"raquo", U'»'}, {"ndash", U'\u2013'}, {"mdash", U'\u2014'},
    {"hellip", U'…'}, {"deg", U'°'},   {"times", U'×'}, {"middot", U'·'},
};

// The character of "&name;" or "&#N;" / "&#xH;" (without & and ;).
std::optional<char32_t> Entity(std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    // Eight digits at most, hex or decimal, fit in an unsigned long, so strtoul cannot overflow
    // before the range test.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0' || value == 0 || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
  }
  for (const auto& e : kEntities) {
    if (e.name == name) return e.ch;
  }
  return std::nullopt;
}

// A tag not listed here counts as a block tag and leaves a space.
constexpr std::string_view kInlineTags[] = {"a",      "abbr", "b",   "code",  "em",
                                            "font",   "i",    "s",   "small", "span",
                                            "strong", "sub",  "sup", "tt",    "u"};

// Whether "<tag ...>" or "</tag>" is an inline tag.
bool IsInlineTag(std::string_view inside) {
  if (!inside.empty() && inside[0] == '/') inside.remove_prefix(1);
  std::string name;
  for (char c : inside) {
    // The name ends at the first character that is no letter or digit: "a href=..." gives "a",
    // "BR/" gives "br".
    if (!std::isalnum(static_cast<unsigned char>(c))) break;
    name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const auto tag : kInlineTags) {
    if (tag == name) return true;
  }
  return false;
}

}  // namespace

std::string HtmlToText(std::string_view html) {
  std::string out;
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    // "<" starts a tag only before a letter, "/", "!" or "?"; "<4" is text.
    const bool tag = c == '<' && i + 1 < html.size() &&
                     (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' ||
                      html[i + 1] == '!' || html[i + 1] == '?');
    if (tag) {
      const std::size_t close = html.find('>', i);
      // Without a closing '>' the rest is dropped: "one <b two" gives "one".
      if (close == std::string_view::npos) break;
      // Block tags (<p>, <br>, <li>, ...) separate words; inline ones
      // (<b>, <sub>, ...) stand inside a word.
      if (!IsInlineTag(html.substr(i + 1, close - i - 1))) out.push_back(' ');
      i = close + 1;
      continue;
    }
    if (c == '&') {
      const std::size_t semi = html.find(';', i);
      // The limit keeps a plain '&' from pairing with a distant ';'. The longest code point,
      // "&#x10FFFF;", has a distance of 9 and fits. An '&' that starts no known entity is copied
      // as text below.
      if (semi != std::string_view::npos && semi - i <= 10) {
        if (auto ch = Entity(html.substr(i + 1, semi - i - 1))) {
          // CollapseBlanks does not count U+00A0 as a blank, so it has to become an ordinary space
          // first.
          out += EncodeUtf8(*ch == U'\u00A0' ? U' ' : *ch);
          i = semi + 1;
          continue;
        }
      }
    }
    // A line break in the source is only a space, but one written as "&#10;" has gone through the
    // entity branch and survives CollapseBlanks as '\n'.
    out.push_back(c == '\n' ? ' ' : c);
    ++i;
  }
  // A no-break space written as the character itself is a space too.
  std::string spaced;
  for (std::size_t j = 0; j < out.size(); ++j) {
    if (out.compare(j, 2, "\xC2\xA0") == 0) {
      spaced.push_back(' ');
      // Steps over the second byte of the pair.
      ++j;
    } else {
      spaced.push_back(out[j]);
    }
  }
  return CollapseBlanks(spaced);
}

}  // namespace exam::admin
