/*
 * Walks UTF-8 one character at a time and moves small Latin and Cyrillic letters to their capitals
 * by fixed distances; bytes that do not decode are copied unchanged.
 */
#include "admin/core/text_case.h"

#include "base/cp866.h"

namespace exam::admin {

std::string UpperCaseLetters(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t at = pos;
    const auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      out.append(utf8.substr(at, pos - at));
      continue;
    }
    char32_t c = *ch;
    if (c >= U'a' && c <= U'z') {
      c -= U'a' - U'A';
    } else if (c >= U'\u0430' && c <= U'\u044F') {  // а-я
      c -= 0x20;
    } else if (c >= U'\u0450' && c <= U'\u045F') {  // ѐ-џ, ё among them
      // ё, U+0451, becomes Ё, U+0401.
      c -= 0x50;
    }
    out += EncodeUtf8(c);
  }
  return out;
}

}  // namespace exam::admin
