#include "records/bank_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace exam {
namespace {

// The digits a field may hold, in the order of their values. Lower-case
// letters are not among them.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// The value of one digit, or -1 for a character outside the table.
int DigitValue(char c) {
  const std::size_t at = kHexDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int HexPairToByte(std::string_view field) {
  // The field is taken as two characters: a shorter one is padded with
  // spaces in front, a longer one keeps its last two.
  const char first = field.size() >= 2 ? field[field.size() - 2] : ' ';
  const char second = field.empty() ? ' ' : field.back();
  const int high = DigitValue(first);
  int low = DigitValue(second);
  // A second character outside the table repeats the first one's pattern.
  if (low < 0) low = high;
  return 16 * std::max(high, 0) + std::max(low, 0);
}

float DecodeValue(std::string_view field) {
  return static_cast<float>(HexPairToByte(field) - ValueOffset) / static_cast<float>(ValueDivisor);
}

std::optional<std::string> EncodeValue(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  const float scaled = value * static_cast<float>(ValueDivisor) + static_cast<float>(ValueOffset);
  if (scaled < 0 || scaled > 255 || scaled != std::floor(scaled)) return std::nullopt;
  char text[3];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(scaled));
  // Only what decodes back to the same value is a valid field.
  if (DecodeValue(text) != value) return std::nullopt;
  return std::string(text);
}

}  // namespace exam
