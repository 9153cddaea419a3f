/*
 * Feeds short Aiken texts to ParseAiken and checks the two things it yields: the bank it returns
 * and the Diagnostics it fills. Lines count from 1, and questions, options and messages all carry
 * them. The last two tests raise hundreds of messages to pin the limits: errors are all kept,
 * while warnings beyond a cap are counted but not stored.
 */
#include "admin/sources/aiken_parser.h"

#include <gtest/gtest.h>

#include "admin/admin_test_support.h"

namespace exam::admin {
namespace {

using fixtures::AllText;
using fixtures::ExpectFirstErrors;
using fixtures::MistakeCase;

TEST(AikenParserTest, QuestionsOptionsAndTheRightAnswer) {
  Diagnostics d;
  const auto bank = ParseAiken(
      "Сколько бит\n"
      "в байте?\n"
      "A) 4\n"
      "B. 8\n"
      "C) 16 и ещё\n"
      "NUMBERING: 123\n"
      "ANSWER: B\n"
      "Второй вопрос\n"
      "A) да\n"
      "B) нет\n"
      "answer: A\n",
      "s.txt", d);
  EXPECT_FALSE(d.HasErrors()) << AllText(d);
  // An extended writer's line after the options is passed over, and said so.
  ASSERT_EQ(d.All().size(), 1u) << AllText(d);
  EXPECT_EQ(d.All()[0].line, 6);
  EXPECT_EQ(d.All()[0].severity, Severity::Warning);
  ASSERT_EQ(bank.questions.size(), 2u);
  const auto& q = bank.questions[0];
  // The two lines of the question are joined by one blank.
  EXPECT_EQ(q.text, "Сколько бит в байте?");
  ASSERT_EQ(q.answers.size(), 3u);
  EXPECT_EQ(q.answers[1].text, "8");
  EXPECT_EQ(q.answers[2].text, "16 и ещё");
  EXPECT_EQ(q.answers[0].percent, 0);
  EXPECT_EQ(q.answers[1].percent, 100);
  EXPECT_EQ(q.answers[1].line, 4);
  EXPECT_EQ(bank.questions[1].line, 8);
  EXPECT_EQ(bank.questions[1].answers[0].percent, 100);
}

TEST(AikenParserTest, MistakesAreErrorsWithTheirLines) {
  const MistakeCase cases[] = {
      {"Q\nA) a\nB) b\n\nQ2\n", 1, "no \"ANSWER: X\""},
      {"Q\nA) a\nB) b\nANSWER: C\n", 4, "one of the options"},
      {"Q\nANSWER: A\n", 2, "no options"},
      {"Q\nA) a\nA) b\nANSWER: A\n", 3, "twice"},
      // Never glued to the last answer's text.
      {"Q\nA) a\nB) b\n   и ещё\nANSWER: A\n", 4, "neither an option"},
  };
  ExpectFirstErrors(
      cases, [](const std::string& source, Diagnostics& d) { ParseAiken(source, "s.txt", d); });
}

TEST(AikenParserTest, ARepeatedLetterIsOneMessagePerRepeatAndEveryErrorIsKept) {
  // 500 options all lettered A: 499 repeats, each reported once against
  // the first. They are errors, each a reason of the refusal: all are kept.
  std::string source = "Q\n";
  for (int i = 0; i < 500; ++i) source += "A) x\n";
  source += "ANSWER: A\n";
  Diagnostics d;
  ParseAiken(source, "s.txt", d);
  EXPECT_EQ(d.Count(Severity::Error), 499);
  EXPECT_EQ(d.All().size(), 499u);
  EXPECT_EQ(d.All().back().message, "option A appears twice (first on line 2)");
  EXPECT_TRUE(d.NotKept().empty());
}

TEST(AikenParserTest, WarningsAreCappedButTheErrorAfterThemIsKept) {
  // 400 ignored keyword lines, then a question without its ANSWER line.
  std::string source = "Q\nA) x\nB) y\n";
  for (int i = 0; i < 400; ++i) source += "NUMBERING: " + std::to_string(i) + "\n";
  source += "ANSWER: A\n\nQ2\nA) x\n";
  Diagnostics d;
  ParseAiken(source, "s.txt", d);
  EXPECT_EQ(d.Count(Severity::Warning), 400);
  ASSERT_EQ(d.Count(Severity::Error), 1);
  EXPECT_EQ(d.All().size(), static_cast<std::size_t>(Diagnostics::kKeptPerFile) + 1);
  const std::string text = AllText(d);
  EXPECT_NE(text.find("s.txt:406: error: this question has no \"ANSWER: X\" line"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("s.txt: note: and 300 more warnings and notes (only the first 100 are "
                      "shown)"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace exam::admin
