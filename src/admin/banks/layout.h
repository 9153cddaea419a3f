// How a question's text and an answer's text are laid out on the lines a
// bank record gives them: 3 question lines, 2 lines an answer, at most 67
// characters each (what the question window shows inside its frame, and
// what the station keeps of an answer line).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace exam::admin {

inline constexpr std::size_t kLineWidth = 67;

using QuestionLines = std::array<std::string, 3>;
using AnswerLines = std::array<std::string, 2>;

// Why a text does not fit (UTF-8, for a message).
struct LayoutProblem {
  std::string message;
};

// A CP866 text with single spaces between words. Without '\n' it is
// wrapped: a question evenly over as few lines as it needs, a single line
// on the middle one; an answer from its first line. With '\n' the author's
// lines are taken as they stand, from the first line down.
std::variant<QuestionLines, LayoutProblem> LayOutQuestion(std::string_view text);
std::variant<AnswerLines, LayoutProblem> LayOutAnswer(std::string_view text);

// The text that lays out into exactly these lines: the words joined with
// spaces when wrapping gives the same lines, else the lines joined with
// '\n'. Lines with blanks at their ends or inside runs of blanks do not
// come back the same; callers compare.
std::string QuestionSourceText(const QuestionLines& lines);
std::string AnswerSourceText(const AnswerLines& lines);

}  // namespace exam::admin
