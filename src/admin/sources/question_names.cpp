/*
 * Builds the wording by which messages refer to questions. TitleText tidies a title, QuestionId
 * picks the title or the number, QuestionItem adds the line, and ListedItems joins such items into
 * one list.
 */
#include "admin/sources/question_names.h"

#include "admin/core/source_text.h"
#include "admin/core/translation.h"

namespace exam::admin {

std::string TitleText(std::string_view raw) {
  std::string out;
  for (const char c : raw) {
    // Bytes are enough here: in UTF-8 no part of a longer character equals one of these four.
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!blank) {
      // A blank is written only after a non-blank, so leading ones vanish and at most one is left
      // to trim at the end.
      out.push_back(c);
    } else if (!out.empty() && out.back() != ' ') {
      out.push_back(' ');
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string QuestionId(std::string_view title, int ordinal) {
  constexpr std::size_t kShown = 40;
  if (title.empty()) return std::to_string(ordinal);
  std::string quoted = "\"";
  quoted.append(Excerpt(title, kShown)).push_back('"');
  return quoted;
}

std::string QuestionItem(const std::string& id, int line) {
  return Fill(Tr("{1} (line {2})"), {id, std::to_string(line)});
}

std::string ListedItems(const std::vector<std::string>& items, std::string_view separator) {
  constexpr std::size_t kListed = 10;
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < kListed; ++i) {
    out.append(i == 0 ? "" : separator).append(items[i]);
  }
  // Twelve items give the first ten, then "and 2 more"; exactly ten are listed without an
  // addition.
  if (items.size() > kListed) {
    out = Fill(Tr("{1} and {2} more"), {out, std::to_string(items.size() - kListed)});
  }
  return out;
}

}  // namespace exam::admin
