// Telling a question source's format when its name does not: Moodle saves
// GIFT as .txt, and teachers name files as they like.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace exam::admin {

// How much of a text (without its byte-order mark) reads as each format:
// the lines that hold a GIFT answer block "{", the Aiken "ANSWER:" lines
// (comment lines "//" counted for neither); Moodle XML's "<?xml" or "<quiz"
// at the start decides alone (kDecisiveEvidence).
inline constexpr int kDecisiveEvidence = std::numeric_limits<int>::max();
int GiftEvidence(std::string_view text);
int AikenEvidence(std::string_view text);
int MoodleXmlEvidence(std::string_view text);

}  // namespace exam::admin
