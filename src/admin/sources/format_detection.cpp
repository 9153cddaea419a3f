/*
 * Scores how strongly a text resembles each question format. GIFT and Aiken share LinesThat, which
 * counts the lines passing a format's own test, while Moodle XML is judged by its opening alone
 * and scores all or nothing.
 */
#include "admin/sources/format_detection.h"

#include "admin/core/source_text.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Letter case is ignored. At least one character must follow the colon, so "ANSWER: B" counts and
// a bare "ANSWER:" does not.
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
      // Steps over the escaped character, so "\{" is not taken for a block.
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
    // For a last line without a newline this passes text.size() and ends the loop.
    from = end + 1;
    if (!line.starts_with("//") && test(line)) ++count;
  }
  return count;
}

}  // namespace

int MoodleXmlEvidence(std::string_view text) {
  // Only the first 256 bytes are looked at; substr shortens the range for smaller texts.
  const std::string_view start = TrimBlanks(text.substr(0, 256));
  return start.starts_with("<?xml") || start.starts_with("<quiz") ? kDecisiveEvidence : 0;
}

int GiftEvidence(std::string_view text) { return LinesThat(text, HasAnswerBlock); }

int AikenEvidence(std::string_view text) { return LinesThat(text, StartsWithAnswerLine); }

}  // namespace exam::admin
