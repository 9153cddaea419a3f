// Telling a question source's format when its name does not: Moodle saves
// GIFT as .txt, and teachers name files as they like.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"

namespace exam::admin {

// The three question formats examctl reads.
enum class SourceFormat { Gift, Aiken, MoodleXml };

// Moodle XML when it begins with "<?xml" or "<quiz"; otherwise GIFT or
// Aiken by what it holds more of, answer blocks "{" or "ANSWER:" lines;
// nothing when it holds neither.
std::optional<SourceFormat> FormatOfContent(std::string_view text);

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
