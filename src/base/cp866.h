// CP866, the code page of every text inside the station, and its conversion
// to and from Unicode at the edges (terminal, UTF-8 sources and reports).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exam {

// The glyph shown for a CP866 code. Codes below 32 give the classic PC
// glyphs (☺ ☻ ♥ …), 127 gives ⌂.
char32_t Cp866ToUnicode(std::uint8_t code);

// The CP866 code of a character: ASCII (control characters included) stands
// for itself, everything else only where CP866 has the glyph.
std::optional<std::uint8_t> UnicodeToCp866(char32_t ch);

// Decodes UTF-8 strictly; characters CP866 lacks and invalid bytes are dropped.
std::string Utf8ToCp866(std::string_view utf8);

// Like Utf8ToCp866 but reports the first character CP866 lacks (or an
// invalid byte sequence) instead of dropping it.
struct Cp866Conversion {
  std::string text;
  std::optional<char32_t> unmappable;  // the first character that failed
  std::size_t failedAt = 0;            // its byte offset in the input
  bool invalidUtf8 = false;
};
Cp866Conversion Utf8ToCp866Strict(std::string_view utf8);

// Every CP866 byte as its glyph in UTF-8.
std::string Cp866ToUtf8(std::string_view cp866);
// The same into utf8, whose memory is reused.
void Cp866ToUtf8(std::string_view cp866, std::string& utf8);

// Encodes one code point as UTF-8.
std::string EncodeUtf8(char32_t ch);

// Decodes the next UTF-8 character at pos, advancing pos. Returns nullopt for
// an invalid or incomplete sequence (pos then moves past one byte).
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& pos);

// Short name for the station's own texts, written as UTF-8 in the source.
inline std::string Cp(std::string_view utf8) { return Utf8ToCp866(utf8); }

}  // namespace exam
