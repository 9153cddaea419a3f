/*
 * Rebuilds the text one code point at a time, passing ordinary ones through and swapping the rest
 * for a visible glyph or U+FFFD.
 */
#include "admin/results/shown_text.h"

#include "base/cp866.h"

namespace exam::admin {

std::string ShownText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      // pos is not moved here: the loop ends only because DecodeUtf8 steps past bad bytes itself.
      out += EncodeUtf8(U'\uFFFD');
      continue;
    }
    const char32_t c = *ch;
    if (c < 0x20 || c == 0x7F) {
      out += EncodeUtf8(Cp866ToUnicode(static_cast<std::uint8_t>(c)));
    } else if ((c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
               (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C) {
      out += EncodeUtf8(U'\uFFFD');
    } else {
      out += EncodeUtf8(c);
    }
  }
  return out;
}

}  // namespace exam::admin
