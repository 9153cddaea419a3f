// Telling a question source's format when its name does not: Moodle saves
// GIFT as .txt, and teachers name files as they like.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"

namespace exam::admin {

// How much of a text (without its byte-order mark) reads as each format:
// the lines that hold a GIFT answer block "{", the Aiken "ANSWER:" lines
// (comment lines "//" counted for neither); Moodle XML's "<?xml" or "<quiz"
// at the start decides alone (kDecisiveEvidence).
inline constexpr int kDecisiveEvidence = std::numeric_limits<int>::max();
int GiftEvidence(std::string_view text);
int AikenEvidence(std::string_view text);
int MoodleXmlEvidence(std::string_view text);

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
