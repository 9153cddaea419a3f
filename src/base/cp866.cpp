/*
 * Converts between CP866 and Unicode through two glyph tables, and between Unicode and UTF-8 by
 * bit arithmetic. Text coming in is decoded one character at a time and looked up in a sorted
 * reverse table. Text going out uses a table of ready UTF-8 glyphs, built from the same glyph
 * tables on first use. The two directions are not exact inverses: bytes 1 to 31 become picture
 * glyphs that have no way back, and byte 0 becomes a space.
 */
#include "base/cp866.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace exam {
namespace {

// Glyphs for codes 0-31 and 128-255; 32-126 are ASCII, 127 is ⌂.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code minus 128, so the order is the code page itself: entry 0 is code 0x80, entry
// 0x70 is code 0xF0 (Ё).
constexpr std::array<char32_t, 128> kHighGlyphs = {
    // 0x80-0x9F: А-Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0-0xAF: а-п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: р-я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

// Reverse map of the upper half, sorted by code point once.
const std::array<std::pair<char32_t, std::uint8_t>, 128>& HighReverse() {
  static const auto table = [] {
    std::array<std::pair<char32_t, std::uint8_t>, 128> t{};
    for (std::size_t i = 0; i < 128; ++i) {
      t[i] = {kHighGlyphs[i], static_cast<std::uint8_t>(128 + i)};
    }
    // The binary search in UnicodeToCp866 depends on this order.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp866ToUnicode(std::uint8_t code) {
  if (code < 32) return kLowGlyphs[code];
  if (code == 127) return U'\u2302';
  if (code < 128) return code;
  return kHighGlyphs[code - 128];
}

std::optional<std::uint8_t> UnicodeToCp866(char32_t ch) {
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  if (ch == U'\u2302') return 127;
  const auto& table = HighReverse();
  // Zero is the lowest second member, so the search lands on the pair for ch if there is one. Ё
  // (U+0401) finds code 0xF0.
  auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(ch, std::uint8_t{0}));
  if (it != table.end() && it->first == ch) return it->second;
  return std::nullopt;
}

// Needs pos < s.size(). The lead byte gives the length and the first bits, and six more come from
// each following byte: D0 90 gives 0x10, then 0x10 << 6 | 0x10 = 0x410 (А). A failure moves pos by
// one byte only, so a caller's loop still ends and a good character after a broken lead byte is
// not swallowed.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t len = 0;
  char32_t ch = 0;
  // The smallest code point that needs this length; a lower result means an overlong form.
  char32_t min = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, ch = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, ch = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, ch = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80 to 0xBF) with no lead before it ends up here, as do 0xF8 and
    // above.
    ++pos;
    return std::nullopt;
  }
  if (pos + len > s.size()) {
    ++pos;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return std::nullopt;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  // C0 80 would decode to 0, below the minimum of 0x80, and is refused. So are surrogates and
  // values past U+10FFFF.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += len;
  return ch;
}

Cp866Conversion Utf8ToCp866Strict(std::string_view utf8) {
  Cp866Conversion result;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos even when it fails, so the offset to report is kept first. On failure,
    // text holds what was converted before it.
    const std::size_t start = pos;
    auto ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      result.invalidUtf8 = true;
      result.failedAt = start;
      return result;
    }
    auto code = UnicodeToCp866(*ch);
    if (!code) {
      result.unmappable = *ch;
      result.failedAt = start;
      return result;
    }
    result.text.push_back(static_cast<char>(*code));
  }
  return result;
}

std::string Utf8ToCp866(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (auto ch = DecodeUtf8(utf8, pos)) {
      if (auto code = UnicodeToCp866(*ch)) out.push_back(static_cast<char>(*code));
    }
  }
  return out;
}

namespace {

// Expects a valid code point and checks nothing. U+2551 (║) takes the three-byte branch and gives
// E2 95 91.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
}

}  // namespace

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

// The view cp866 must not point into utf8: the long path resizes utf8 before reading the input.
void Cp866ToUtf8(std::string_view cp866, std::string& utf8) {
  // Every byte's UTF-8, made once: examctl converts a record's fields by
  // the hundred thousand.
  struct Glyph {
    std::array<char, 4> bytes{};
    std::uint32_t size = 0;
  };
  static const std::array<Glyph, 256> kGlyphs = [] {
    std::array<Glyph, 256> glyphs{};
    for (std::size_t code = 0; code < glyphs.size(); ++code) {
      const std::string text = EncodeUtf8(Cp866ToUnicode(static_cast<std::uint8_t>(code)));
      std::copy(text.begin(), text.end(), glyphs[code].bytes.begin());
      glyphs[code].size = static_cast<std::uint32_t>(text.size());
    }
    return glyphs;
  }();
  // Four bytes copied for every glyph, of which its own count.
  const auto convert = [&cp866](char* out) {
    for (char c : cp866) {
      const Glyph& g = kGlyphs[static_cast<std::uint8_t>(c)];
      // The fixed size spares a copy of variable length. The surplus bytes are overwritten by the
      // next glyph or cut off at the end.
      std::memcpy(out, g.bytes.data(), g.bytes.size());
      out += g.size;
    }
    return out;
  };
  // A field's text goes through a buffer on the stack, so that the
  // string is written once and not cleared before.
  constexpr std::size_t kShort = 128;
  if (cp866.size() <= kShort) {
    // The table's glyphs take at most three bytes, so 128 of them fill 384. The last copy can
    // start at 381 and write four bytes, hence the one extra.
    std::array<char, kShort * 3 + 1> buffer;
    const char* end = convert(buffer.data());
    utf8.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    return;
  }
  utf8.resize(cp866.size() * 3 + 1);
  // The first resize is the upper bound, 601 bytes for 200 characters; this one cuts the string to
  // what was written.
  utf8.resize(static_cast<std::size_t>(convert(utf8.data()) - utf8.data()));
}

std::string Cp866ToUtf8(std::string_view cp866) {
  std::string out;
  Cp866ToUtf8(cp866, out);
  return out;
}

}  // namespace exam
