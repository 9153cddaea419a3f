#include "admin/sources/format_detection.h"

#include <filesystem>

#include "admin/core/line_index.h"
#include "admin/core/translation.h"
#include "admin/sources/source_text.h"

namespace exam::admin {
namespace {

bool StartsWithAnswerLine(std::string_view line) {
  if (line.size() < 8) return false;
  std::string head(line.substr(0, 7));
  for (char& c : head) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return head == "ANSWER:";
}

bool HasAnswerBlock(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '{') {
      return true;
    }
  }
  return false;
}

// The lines, trimmed, that are not comments and pass the test.
int LinesThat(std::string_view text, bool (*test)(std::string_view line)) {
  int count = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(from, end - from));
    from = end + 1;
    if (!line.starts_with("//") && test(line)) ++count;
  }
  return count;
}

}  // namespace

int MoodleXmlEvidence(std::string_view text) {
  const std::string_view start = TrimBlanks(text.substr(0, 256));
  return start.starts_with("<?xml") || start.starts_with("<quiz") ? kDecisiveEvidence : 0;
}

int GiftEvidence(std::string_view text) { return LinesThat(text, HasAnswerBlock); }

int AikenEvidence(std::string_view text) { return LinesThat(text, StartsWithAnswerLine); }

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
  text = WithoutByteOrderMark(text);
  const auto bad = FindInvalidUtf8(text);
  if (!bad) return true;
  const int line = LineIndex(text).LineOf(*bad);
  if (const auto legacy = GuessLegacyEncoding(text)) {
    const std::filesystem::path path(fileName);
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
