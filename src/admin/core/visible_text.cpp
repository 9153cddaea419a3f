#include "admin/core/visible_text.h"

#include <cstdint>
#include <cstdio>

#include "base/cp866.h"

namespace exam::admin {
namespace {

// Characters that change how the text around them is laid out rather than
// showing themselves.
bool IsLayoutControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) ||      // C1: CSI, OSC, NEL, ...
         c == 0x061C ||                   // Arabic letter mark
         c == 0x200E || c == 0x200F ||    // left-to-right and right-to-left marks
         (c >= 0x2028 && c <= 0x202E) ||  // separators, embeddings, overrides
         (c >= 0x2066 && c <= 0x2069);    // isolates
}

}  // namespace

std::string CodePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::string VisibleText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t at = pos;
    const auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      out += EncodeUtf8(U'\uFFFD');
      continue;
    }
    const char32_t c = *ch;
    if (c < 0x20 || c == 0x7F) {
      out += EncodeUtf8(Cp866ToUnicode(static_cast<std::uint8_t>(c)));
    } else if (IsLayoutControl(c)) {
      out += '<';
      out += CodePoint(c);
      out += '>';
    } else {
      out.append(utf8.substr(at, pos - at));
    }
  }
  return out;
}

}  // namespace exam::admin
