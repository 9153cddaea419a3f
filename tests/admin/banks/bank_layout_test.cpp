/*
 * Checks how question and answer texts are broken into the fixed lines of a bank, and how stored
 * lines turn back into source text. The wrapping functions are tried first on their own, then
 * through LayOutQuestion and LayOutAnswer, whose result holds either the lines or a LayoutProblem.
 * Most texts come from Words, whose lengths are easy to compute, so the limits can be hit exactly.
 */
#include <gtest/gtest.h>

#include "admin/banks/layout.h"
#include "admin/banks/text_wrap.h"

namespace exam::admin {
namespace {

// Word i repeats one letter, from a to z and round again, so a word that lands on the wrong line
// shows. The text has count x (length + 1) - 1 characters.
std::string Words(int count, std::size_t length) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::string(length, 'a' + i % 26);
  return out;
}

TEST(TextWrapTest, GreedyFillsEachLineAndBalancedEvensThemOut) {
  EXPECT_EQ(WrapGreedy("aa bb cc", 5), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(WrapGreedy("  aa   bb ", 80), (std::vector<std::string>{"aa bb"}));
  EXPECT_EQ(WrapGreedy("", 5), std::vector<std::string>{});
  // Greedy wrapping would give "aaaa bb cc" and "dd", 10 and 2 characters; balancing gives 7 and
  // 5.
  EXPECT_EQ(WrapBalanced("aaaa bb cc dd", 10), (std::vector<std::string>{"aaaa bb", "cc dd"}));
}

// A text far longer than a question (here 40,000 words) keeps the greedy
// lines instead of a balancing whose table would grow with lines times words.
TEST(TextWrapTest, BeyondTheLinesAQuestionHoldsTheLinesStayGreedy) {
  const std::string longText = Words(40000, 3);
  const auto greedy = WrapGreedy(longText, 67);
  // Makes sure the text really is past the limit: 17 words of 3 letters fill a line of 67, so
  // 40,000 words need 2,353 lines.
  ASSERT_GT(greedy.size(), kMostBalancedLines);
  EXPECT_EQ(WrapBalanced(longText, 67), greedy);
}

TEST(BankLayoutTest, QuestionLines) {
  struct Case {
    std::string text;
    QuestionLines lines;
  };
  // As wide as a line can be and without a space to break at: alone it still fits the middle line,
  // and one more word forces a second line.
  const std::string a67(67, 'x');
  const Case cases[] = {
      {"", {"", "", ""}},
      {"Один", {"", "Один", ""}},
      {a67, {"", a67, ""}},
      {a67 + " y", {a67, "y", ""}},
      {"раз\nдва", {"раз", "два", ""}},
      {"\nсередина", {"", "середина", ""}},
      {"верх\n", {"верх", "", ""}},
  };
  for (const auto& c : cases) {
    const auto laid = LayOutQuestion(c.text);
    ASSERT_TRUE(std::holds_alternative<QuestionLines>(laid)) << c.text;
    EXPECT_EQ(std::get<QuestionLines>(laid), c.lines) << c.text;
  }
  // 16 words of 9 letters need 3 lines of 67 (6 words fit a line); balanced,
  // none is short.
  const auto three = LayOutQuestion(Words(16, 9));
  ASSERT_TRUE(std::holds_alternative<QuestionLines>(three));
  for (const auto& line : std::get<QuestionLines>(three)) {
    EXPECT_LE(line.size(), kLineWidth);
    // Greedy lines would hold 6, 6 and 4 words, the last 39 characters wide. Balanced they hold 6,
    // 5 and 5, and 5 words take 5 x 10 - 1 = 49.
    EXPECT_GE(line.size(), 49u) << "balanced lines: " << line;
  }
}

TEST(BankLayoutTest, TextsThatDoNotFit) {
  const std::string tooLongWord(68, 'x');
  // One word too many: three lines of 6 words hold 18. For answers the limit is two lines, 12
  // words, so 13 fail below and 12 pass.
  const std::string fourLines = Words(19, 9);
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutQuestion(tooLongWord)));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutQuestion(fourLines)));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutQuestion("a\nb\nc\nd")));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutQuestion("a\n" + tooLongWord)));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutAnswer(Words(14, 9))));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutAnswer("a\nb\nc")));
  EXPECT_TRUE(std::holds_alternative<LayoutProblem>(LayOutAnswer(Words(13, 9))));
  const auto two = LayOutAnswer(Words(12, 9));
  ASSERT_TRUE(std::holds_alternative<AnswerLines>(two));
  EXPECT_EQ(std::get<AnswerLines>(two)[0], Words(6, 9));
}

TEST(BankLayoutTest, SourceTextLaysOutIntoTheSameLines) {
  const QuestionLines questions[] = {
      {"", "Один", ""}, {"Один", "", ""}, {"", "", ""},
      {"a", "b", "c"},  {"", "", "низ"},  {"aa bb", "cc", ""},
  };
  for (const auto& lines : questions) {
    const auto laid = LayOutQuestion(QuestionSourceText(lines));
    ASSERT_TRUE(std::holds_alternative<QuestionLines>(laid));
    EXPECT_EQ(std::get<QuestionLines>(laid), lines) << QuestionSourceText(lines);
  }
  EXPECT_EQ(QuestionSourceText({"", "Один", ""}), "Один");
  const AnswerLines answers[] = {{"", ""}, {"a", ""}, {"", "b"}, {"a", "b"}};
  for (const auto& lines : answers) {
    const auto laid = LayOutAnswer(AnswerSourceText(lines));
    ASSERT_TRUE(std::holds_alternative<AnswerLines>(laid));
    EXPECT_EQ(std::get<AnswerLines>(laid), lines) << AnswerSourceText(lines);
  }
  EXPECT_EQ(AnswerSourceText({"a", ""}), "a");
}

}  // namespace
}  // namespace exam::admin
