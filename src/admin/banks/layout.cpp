/*
 * Turns a text into the fixed lines of a bank record and back. Both layout functions split or wrap
 * the text, let Misfit judge the result, and copy it into the array only when it fits. The two
 * source functions go the other way: they lay the joined words out again and compare, which tells
 * whether plain wrapping is enough or the line breaks must be written out.
 */
#include "admin/banks/layout.h"

#include <optional>
#include <vector>

#include "admin/banks/text_wrap.h"
#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Keeps empty parts and gives at least one: "a\n" becomes "a" and "", and an empty text one empty
// line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Lines that are too many or too long for count lines of kLineWidth.
std::optional<LayoutProblem> Misfit(const std::vector<std::string>& lines, std::size_t count,
                                    bool wrapped) {
  // Width is judged before the number of lines, and the first line that is too long ends the
  // check. wrapped chooses the wording alone: after wrapping, a line still too long is taken to be
  // a single word.
  for (const auto& line : lines) {
    if (line.size() > kLineWidth) {
      return LayoutProblem{Fill(wrapped ? Tr("a word of {1} characters does not fit a line of {2}")
                                        : Tr("a line of {1} characters does not fit a line of {2}"),
                                {std::to_string(line.size()), std::to_string(kLineWidth)})};
    }
  }
  if (lines.size() > count) {
    return LayoutProblem{
        Fill(Tr("the text needs {1} lines of {2} characters; there are only {3}"),
             {std::to_string(lines.size()), std::to_string(kLineWidth), std::to_string(count)})};
  }
  return std::nullopt;
}

// The non-empty lines joined by single spaces.
template <std::size_t N>
std::string Words(const std::array<std::string, N>& lines) {
  std::string words;
  for (const auto& line : lines) {
    if (line.empty()) continue;
    if (!words.empty()) words += ' ';
    words += line;
  }
  return words;
}

// lines is what must come back, rewrapped what its words give when wrapped. A question {"Text",
// "", ""} wraps to {"", "Text", ""}, which differs; one line is in use, so the result is "Text\n",
// which splits into "Text" and "" and lands on the first line again.
template <std::size_t N>
std::string JoinedSource(const std::array<std::string, N>& lines,
                         const std::array<std::string, N>& rewrapped) {
  if (rewrapped == lines) return Words(lines);
  std::size_t used = N;
  while (used > 0 && lines[used - 1].empty()) --used;
  std::string text;
  for (std::size_t i = 0; i < used; ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  // A break must stay in the text, or it would be wrapped again.
  if (used < 2) text += '\n';
  return text;
}

}  // namespace

std::variant<QuestionLines, LayoutProblem> LayOutQuestion(std::string_view text) {
  QuestionLines out;
  if (text.find('\n') != std::string_view::npos) {
    const auto parts = SplitLines(text);
    // Misfit has to pass before the copy, since it also ensures that there are no more parts than
    // out has places.
    if (auto problem = Misfit(parts, out.size(), false)) return *problem;
    for (std::size_t i = 0; i < parts.size(); ++i) out[i] = parts[i];
    return out;
  }
  const auto lines = WrapBalanced(text, kLineWidth);
  if (auto problem = Misfit(lines, out.size(), true)) return *problem;
  if (lines.size() == 1) {
    out[1] = lines[0];
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) out[i] = lines[i];
  }
  return out;
}

std::variant<AnswerLines, LayoutProblem> LayOutAnswer(std::string_view text) {
  AnswerLines out;
  const bool explicitLines = text.find('\n') != std::string_view::npos;
  const auto lines = explicitLines ? SplitLines(text) : WrapGreedy(text, kLineWidth);
  if (auto problem = Misfit(lines, out.size(), !explicitLines)) return *problem;
  for (std::size_t i = 0; i < lines.size(); ++i) out[i] = lines[i];
  return out;
}

std::string QuestionSourceText(const QuestionLines& lines) {
  const auto rewrapped = LayOutQuestion(Words(lines));
  const auto* same = std::get_if<QuestionLines>(&rewrapped);
  // When the words do not lay out at all, empty lines stand in for the result. They differ from
  // lines that hold words, so the breaks are kept.
  return JoinedSource(lines, same ? *same : QuestionLines{});
}

std::string AnswerSourceText(const AnswerLines& lines) {
  std::string words = lines[0];
  if (!lines[1].empty()) words += (words.empty() ? "" : " ") + lines[1];
  const auto rewrapped = LayOutAnswer(words);
  const auto* same = std::get_if<AnswerLines>(&rewrapped);
  return JoinedSource(lines, same ? *same : AnswerLines{});
}

}  // namespace exam::admin
