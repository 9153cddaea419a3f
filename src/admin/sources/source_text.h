// Small text helpers shared by the source parsers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace exam::admin
