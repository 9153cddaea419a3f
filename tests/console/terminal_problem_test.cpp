/*
 * Checks the message for a terminal that cannot be used, given the kind of problem and the value
 * of TERM. Each row of the table holds a fragment that must appear in the Russian line and one for
 * the English line. The last rows give TERM awkward values, because the text is printed to a
 * terminal and must not carry control bytes into it.
 */
#include "console/terminal_problem.h"

#include <gtest/gtest.h>

#include <string>

namespace exam {
namespace {

struct ProblemCase {
  TerminalProblem problem;
  const char* term;
  const char* russian;
  const char* english;
};

// Cleaning works byte by byte: the four Cyrillic letters take eight bytes in UTF-8 and become
// eight question marks. A long value keeps its first 40 characters and ends in three dots.
const ProblemCase kCases[] = {
    {TerminalProblem::kNotATerminal, "xterm", "стандартный ввод и вывод не терминал (TERM=xterm)",
     "standard input and output are not a terminal (TERM=xterm)"},
    {TerminalProblem::kTwoTerminals, "linux", "разные терминалы (TERM=linux)",
     "different terminals (TERM=linux)"},
    {TerminalProblem::kTermNotSet, nullptr, "переменная TERM не задана", "TERM is not set"},
    {TerminalProblem::kNoTerminfoEntry, "xterm-kitty",
     "неизвестный тип терминала TERM=xterm-kitty: в terminfo нет такой записи. Задайте "
     "TERM=xterm-256color (или TERM=linux на консоли Linux).",
     "unknown terminal type TERM=xterm-kitty: terminfo has no entry for it. Set "
     "TERM=xterm-256color (or TERM=linux on the Linux console)."},
    {TerminalProblem::kCannotMoveCursor, "dumb", "терминал TERM=dumb не годится",
     "terminal TERM=dumb will not do: its terminfo entry cannot place the cursor"},
    // Control characters and spaces cannot reach the terminal; a long value
    // is cut.
    {TerminalProblem::kNoTerminfoEntry, "a\x1b]0;owned\x07 b",
     "TERM=a?]0;owned??b:", "TERM=a?]0;owned??b:"},
    {TerminalProblem::kNoTerminfoEntry, "\xd1\x82\xd0\xb5\xd1\x80\xd0\xbc",
     "TERM=????????:", "TERM=????????:"},
    {TerminalProblem::kNoTerminfoEntry, "0123456789012345678901234567890123456789overflow",
     "TERM=0123456789012345678901234567890123456789...:",
     "TERM=0123456789012345678901234567890123456789...:"},
};

TEST(TerminalProblemTest, NamesTermAndWhatToDoInRussianThenEnglish) {
  for (const ProblemCase& c : kCases) {
    const std::string text = TerminalProblemText(c.problem, c.term);
    const std::size_t lineEnd = text.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << text;
    // The single line end separates the two languages, so there is none after the English line.
    EXPECT_EQ(text.find('\n', lineEnd + 1), std::string::npos) << text;
    EXPECT_NE(text.substr(0, lineEnd).find(c.russian), std::string::npos) << text;
    EXPECT_NE(text.substr(lineEnd + 1).find(c.english), std::string::npos) << text;
    // The cast matters where char is signed: the bytes of Russian text would be negative there and
    // count as control characters.
    for (char ch : text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= ' ') << text;
  }
}

}  // namespace
}  // namespace exam
