// Small text helpers for the files teachers write: question sources, class
// lists, the lab's settings; and the check that such a file is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"

namespace exam::admin {

// Spaces, tabs, CRs and LFs at both ends removed.
std::string_view TrimBlanks(std::string_view text);

// Spaces, tabs and CRs at both ends removed; a '\n' stays.
std::string_view TrimSpaces(std::string_view text);

// Every run of spaces, tabs, CRs and LFs made one space, the ends trimmed;
// '\n' characters written as escapes are kept (see SourceAnswer::text).
// Blanks around a kept '\n' go too.
std::string CollapseBlanks(std::string_view text);

// A decimal number such as "50", "-25", "33.333" or "1.5"; nothing for
// anything else (no exponent, no spaces inside).
std::optional<double> ParseDecimal(std::string_view text);

// The source without a UTF-8 byte-order mark in front.
std::string_view WithoutByteOrderMark(std::string_view text);

// The text with every control character (C0, C1, DEL) and every byte that
// is not UTF-8 made '?', for a message that quotes the source.
std::string WithoutControls(std::string_view utf8);

// At most the first characters of the text, with "..." when there is more,
// and without controls, as WithoutControls.
std::string Excerpt(std::string_view utf8, std::size_t characters);

// The offset of the first byte that is not valid UTF-8, if any.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

// For a source that is not UTF-8: "CP1251 (Windows Cyrillic)" or "CP866
// (DOS Cyrillic)" when most of its bytes above 127 are that code page's
// Cyrillic letters, and the name iconv knows it by.
struct LegacyEncoding {
  std::string description;
  std::string iconvName;
};
std::optional<LegacyEncoding> GuessLegacyEncoding(std::string_view bytes);

// False, with an error at the first byte that is not UTF-8, when the text
// is not UTF-8 (a byte-order mark is allowed). inCodePage is the message for
// a text in a Cyrillic code page, filled with the code page's description,
// iconv's name for it, the file and the name to convert it to; notUtf8 the
// message for any other.
bool CheckUtf8(std::string_view text, const std::string& fileName, const char* inCodePage,
               const char* notUtf8, Diagnostics& diagnostics);

}  // namespace exam::admin
