/*
 * Trims, collapses, parses and quotes pieces of text, and decides whether a whole text is UTF-8.
 * No function keeps state between calls. CheckUtf8 ties several of them together: it drops the
 * byte-order mark, asks FindInvalidUtf8 for the first bad offset, turns that into a line number,
 * and lets GuessLegacyEncoding choose which of the two messages is reported. The decoding loops
 * rely on DecodeUtf8 to move pos forward, also past bytes it rejects.
 */
#include "admin/core/source_text.h"

#include <charconv>
#include <filesystem>
#include <string>

#include "admin/core/line_index.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "base/trim.h"

namespace exam::admin {
namespace {

// Leaves out '\n', since CollapseBlanks treats a line break differently from the other blanks.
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
    // A run of blanks is only remembered until the next visible character, so "  a \t b  " gives
    // "a b": nothing is written at the start, after a kept '\n', or for a run at the end.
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
  // The scan narrows the form first, because from_chars alone would also take "1e5", "inf" and
  // "nan". "5." and ".5" pass; "-." fails for want of a digit.
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
      digits = true;
    } else if (text[j] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // from_chars takes no leading '+'.
  std::string_view number = text[0] == '+' ? text.substr(1) : text;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Also refuses a number too large for a double, which from_chars reports as an error.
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
    // Tested before the next decode, so a text of exactly that many characters gets no dots: with
    // 3, "abc" stays whole and "abcd" becomes "abc...".
    if (n == characters) return WithoutControls(utf8.substr(0, pos)) + "...";
    DecodeUtf8(utf8, pos);
  }
  return WithoutControls(utf8);
}

std::optional<std::size_t> FindInvalidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    if (!DecodeUtf8(text, pos)) return at;
  }
  return std::nullopt;
}

std::optional<LegacyEncoding> GuessLegacyEncoding(std::string_view bytes) {
  int high = 0;
  int cp1251 = 0;
  int cp866 = 0;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) continue;
    ++high;
    // Cyrillic letters: CP1251 А-я at C0-FF, Ё ё at A8 B8; CP866 А-п at
    // 80-AF, р-я at E0-EF, Ё ё at F0 F1.
    if (c >= 0xC0 || c == 0xA8 || c == 0xB8) ++cp1251;
    if (c <= 0xAF || (c >= 0xE0 && c <= 0xF1)) ++cp866;
  }
  if (high == 0) return std::nullopt;
  // Russian text in CP1251 is mostly small letters (E0-FF), which CP866
  // keeps for р-я and box drawing; the larger share decides.
  if (cp1251 * 10 >= high * 9 && cp1251 >= cp866) {
    return LegacyEncoding{TrLater("CP1251 (Windows Cyrillic)"), "cp1251"};
  }
  if (cp866 * 10 >= high * 9) return LegacyEncoding{TrLater("CP866 (DOS Cyrillic)"), "cp866"};
  return std::nullopt;
}

bool CheckUtf8(std::string_view text, const std::string& fileName, const char* inCodePage,
               const char* notUtf8, Diagnostics& diagnostics) {
  // The offset and the line index below both use the text without the mark, so they agree, and the
  // mark's own high bytes do not count in the guess.
  text = WithoutByteOrderMark(text);
  const auto bad = FindInvalidUtf8(text);
  if (!bad) return true;
  const int line = LineIndex(text).LineOf(*bad);
  if (const auto legacy = GuessLegacyEncoding(text)) {
    const std::filesystem::path path(fileName);
    // "lists/group.txt" becomes "lists/group-utf8.txt", in the same folder.
    const std::string converted =
        (path.parent_path() / (path.stem().string() + "-utf8" + path.extension().string()))
            .string();
    diagnostics.Error(fileName, line,
                      Fill(Tr(inCodePage), {Tr(legacy->description.c_str()), legacy->iconvName,
                                            fileName, converted}));
  } else {
    diagnostics.Error(fileName, line, Tr(notUtf8));
  }
  return false;
}

}  // namespace exam::admin
