#include "admin/sources/format_detection.h"

#include "admin/core/source_text.h"
#include "admin/core/translation.h"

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

}  // namespace

std::optional<SourceFormat> FormatOfContent(std::string_view text) {
  text = WithoutByteOrderMark(text);
  const std::string_view start = TrimBlanks(text.substr(0, 256));
  if (start.starts_with("<?xml") || start.starts_with("<quiz")) return SourceFormat::MoodleXml;
  int blocks = 0;
  int answers = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = TrimBlanks(text.substr(from, end - from));
    from = end + 1;
    if (line.starts_with("//")) continue;
    if (StartsWithAnswerLine(line)) ++answers;
    if (HasAnswerBlock(line)) ++blocks;
  }
  if (blocks == 0 && answers == 0) return std::nullopt;
  return blocks >= answers ? SourceFormat::Gift : SourceFormat::Aiken;
}

}  // namespace exam::admin
