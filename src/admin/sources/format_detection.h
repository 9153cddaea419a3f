// Telling a question source's format when its name does not: Moodle saves
// GIFT as .txt, and teachers name files as they like.
#pragma once

#include <optional>
#include <string_view>

namespace exam::admin {

// The three question formats examctl reads.
enum class SourceFormat { Gift, Aiken, MoodleXml };

// Moodle XML when it begins with "<?xml" or "<quiz"; otherwise GIFT or
// Aiken by what it holds more of, answer blocks "{" or "ANSWER:" lines;
// nothing when it holds neither.
std::optional<SourceFormat> FormatOfContent(std::string_view text);

}  // namespace exam::admin
