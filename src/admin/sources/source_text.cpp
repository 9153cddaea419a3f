/*
 * Cleans and checks source text with free functions that share no state. The trimming and
 * byte-order-mark helpers hand back views, while the cleaning ones build new strings. The three
 * UTF-8 functions walk the text with a position that DecodeUtf8 moves forward, and Excerpt cuts
 * first and then passes its piece to WithoutControls.
 */
#include "admin/sources/source_text.h"

#include <charconv>
#include <string>

#include "base/cp866.h"
#include "base/trim.h"

namespace exam::admin {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

std::string_view TrimBlanks(std::string_view text) { return Trim(text, " \t\r\n"); }

std::string_view TrimSpaces(std::string_view text) { return Trim(text, " \t\r"); }

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  bool pendingSpace = false;
  for (char c : text) {
    if (IsBlank(c)) {
      pendingSpace = true;
      continue;
    }
    if (c == '\n') {
      // A break the author asked for: no space on either side of it.
      out.push_back('\n');
      pendingSpace = false;
      continue;
    }
    // A waiting space is written only ahead of a later character, so blanks at the end vanish: "a
    // \t b \n c " gives "a b\nc".
    if (pendingSpace && !out.empty() && out.back() != '\n') out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

std::optional<double> ParseDecimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') ++i;
  bool digits = false;
  bool point = false;
  // Letters are refused here because from_chars would accept forms such as "1e5", "inf" and "nan".
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
      digits = true;
    } else if (text[j] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or point gets this far but holds no number.
  if (!digits) return std::nullopt;
  // from_chars takes no leading '+'.
  std::string_view number = text[0] == '+' ? text.substr(1) : text;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  return text.starts_with(kBom) ? text.substr(kBom.size()) : text;
}

std::string WithoutControls(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t at = pos;
    const auto ch = DecodeUtf8(utf8, pos);
    // Tabs and line breaks count as controls too; U+0085, two valid bytes, becomes a single '?'.
    if (!ch || *ch < 32 || (*ch >= 127 && *ch < 160)) {
      out.push_back('?');
    } else {
      out.append(utf8.substr(at, pos - at));
    }
  }
  return out;
}

std::string Excerpt(std::string_view utf8, std::size_t characters) {
  std::size_t pos = 0;
  for (std::size_t n = 0; pos < utf8.size(); ++n) {
    // Tested only while bytes remain, so "abc" cut to 3 stays "abc" but "abcd" becomes "abc...".
    if (n == characters) return WithoutControls(utf8.substr(0, pos)) + "...";
    DecodeUtf8(utf8, pos);
  }
  return WithoutControls(utf8);
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Saved before decoding, since pos may have moved on by the time a failure is seen.
    const std::size_t at = pos;
    if (!DecodeUtf8(text, pos)) return at;
  }
  return std::nullopt;
}

}  // namespace exam::admin
