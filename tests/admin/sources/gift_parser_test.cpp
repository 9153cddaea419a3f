/*
 * Runs small GIFT texts through ParseGift and checks the questions that come back together with
 * the warnings and errors about the rest. Only multiple-choice questions reach the bank; other
 * kinds and plain descriptions are skipped with a warning, and a weight comment before them is
 * dropped with them. Real mistakes are errors tied to a line. Since messages and questions both
 * carry source lines, many expectations depend on the exact line breaks in the literals.
 */
#include "admin/sources/gift_parser.h"

#include <gtest/gtest.h>

#include "admin/admin_test_support.h"

namespace exam::admin {
namespace {

using fixtures::AllText;
using fixtures::ExpectFirstErrors;
using fixtures::MistakeCase;

SourceBank Parse(const std::string& text, Diagnostics& d) { return ParseGift(text, "s.gift", d); }

TEST(GiftParserTest, TitleTextAnswersAndPercentages) {
  Diagnostics d;
  const auto bank = Parse(
      "// a comment\n"
      "::Байт:: Сколько бит\n"
      "  в байте? {\n"
      "  =8 # верно\n"
      "  ~4\n"
      "  ~%50%16\n"
      "  ~%-25%  1\n"
      "  ~%33.5%два\n"
      "}\n",
      d);
  EXPECT_EQ(d.All().size(), 0u) << AllText(d);
  ASSERT_EQ(bank.questions.size(), 1u);
  const auto& q = bank.questions[0];
  // The line break becomes a blank and the next line's two leading blanks stay, hence three. The
  // title between the colons is not part of the text.
  EXPECT_EQ(q.text, "Сколько бит   в байте?");
  EXPECT_EQ(q.line, 2);
  EXPECT_EQ(q.weight, 1);
  ASSERT_EQ(q.answers.size(), 5u);
  const std::string texts[] = {"8", "4", "16", "1", "два"};
  // '=' alone means 100 and '~' alone 0; a written percentage replaces them and may be negative.
  // Exact comparison works because 33.5 has an exact binary form.
  const double percents[] = {100, 0, 50, -25, 33.5};
  const int lines[] = {4, 5, 6, 7, 8};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(q.answers[k].text, texts[k]);
    EXPECT_EQ(q.answers[k].percent, percents[k]);
    EXPECT_EQ(q.answers[k].line, lines[k]);
  }
}

TEST(GiftParserTest, EscapesLineBreaksAndAnswersOnOneLine) {
  Diagnostics d;
  // C++ halves the backslashes, so the parser sees \{ and, before the 2, a backslash with an n,
  // which it turns into a line break. The feedback after # is dropped, and the last ~ with only a
  // blank behind it still counts as an answer, an empty one.
  const auto bank = Parse("a \\{b\\} c\\: d\\=e\\~f\\#g\\\\h\\n2 {=x\\=y ~z\\~w #fb ~ }\n", d);
  ASSERT_EQ(bank.questions.size(), 1u) << AllText(d);
  EXPECT_EQ(bank.questions[0].text, "a {b} c: d=e~f#g\\h\n2");
  ASSERT_EQ(bank.questions[0].answers.size(), 3u);
  EXPECT_EQ(bank.questions[0].answers[0].text, "x=y");
  EXPECT_EQ(bank.questions[0].answers[1].text, "z~w");
  EXPECT_EQ(bank.questions[0].answers[2].text, "");
}

TEST(GiftParserTest, WeightCommentBelongsToTheNextQuestion) {
  Diagnostics d;
  const auto bank = Parse(
      "// weight: 2.5\n"
      "Q1 {=a ~b}\n"
      "\n"
      "Q2 {=a ~b}\n"
      "\n"
      "//WEIGHT : -1\n"
      "Q3 {=a ~b}\n",
      d);
  ASSERT_EQ(bank.questions.size(), 3u) << AllText(d);
  EXPECT_EQ(bank.questions[0].weight, 2.5);
  EXPECT_EQ(bank.questions[0].weightLine, 1);
  EXPECT_EQ(bank.questions[1].weight, 1);
  // A weightLine of 0 marks a question without a weight comment; its weight falls back to 1
  // instead of carrying over the 2.5 from Q1.
  EXPECT_EQ(bank.questions[1].weightLine, 0);
  EXPECT_EQ(bank.questions[2].weight, -1);
}

TEST(GiftParserTest, TextAfterTheBlockJoinsTheQuestionAfterABlank) {
  Diagnostics d;
  const auto bank = Parse("Москва - {=столица ~город} России.\n", d);
  ASSERT_EQ(bank.questions.size(), 1u) << AllText(d);
  // The answer block leaves a gap of five underscores where it stood, so the sentence still reads
  // in order.
  EXPECT_EQ(bank.questions[0].text, "Москва - _____ России.");
}

TEST(GiftParserTest, OtherQuestionKindsAreSkippedWithAWarning) {
  struct Case {
    std::string source;
    std::string kind;
  };
  const Case cases[] = {
      {"Земля круглая. {T}", "true/false"},
      {"Земля плоская. {FALSE#нет}", "true/false"},
      {"Два плюс два? {#4}", "numerical"},
      {"Столица? {=Москва =москва}", "short-answer"},
      {"Пары {=a -> 1 =b -> 2 =c -> 3}", "matching"},
      {"Эссе {}", "essay"},
  };
  for (const auto& c : cases) {
    Diagnostics d;
    const auto bank = Parse("// weight: 3\n" + c.source + "\n\nQ {=a ~b}\n", d);
    ASSERT_EQ(bank.questions.size(), 1u) << c.source;
    EXPECT_EQ(bank.questions[0].weight, 1) << "the skipped question takes its weight along";
    ASSERT_EQ(d.All().size(), 1u) << AllText(d);
    EXPECT_EQ(d.All()[0].severity, Severity::Warning);
    EXPECT_EQ(d.All()[0].line, 2);
    EXPECT_NE(d.All()[0].message.find(c.kind), std::string::npos) << d.All()[0].message;
  }
}

TEST(GiftParserTest, MoodleFormatMarkers) {
  Diagnostics d;
  const auto bank = Parse(
      "[html]<p>Сколько <b>бит</b>?</p> {=8 ~4}\n\n[plain] Текст {=a ~b}\n\n"
      "[html]Москва &ndash; {=<i>столица</i> ~[plain]<i>город</i>} <b>России</b>.\n",
      d);
  ASSERT_EQ(bank.questions.size(), 3u) << AllText(d);
  EXPECT_EQ(bank.questions[0].text, "Сколько бит?");
  EXPECT_EQ(bank.questions[1].text, "Текст");
  // Under [html] tags go and &ndash; becomes the dash U+2013. The marker also holds for the
  // answers, unless one has its own: [plain] keeps the tags of the second as text.
  EXPECT_EQ(bank.questions[2].text, "Москва \u2013 _____ России.");
  EXPECT_EQ(bank.questions[2].answers[0].text, "столица");
  EXPECT_EQ(bank.questions[2].answers[1].text, "<i>город</i>");
}

TEST(GiftParserTest, ArrowInAMultipleChoiceAnswerIsText) {
  Diagnostics d;
  // The arrow makes a matching question in the test of skipped kinds, where every answer has '='
  // and an arrow; here ~c stands beside it.
  const auto bank = Parse("Стрелка? {=a -> b ~c}\n", d);
  ASSERT_EQ(bank.questions.size(), 1u) << AllText(d);
  EXPECT_EQ(bank.questions[0].answers[0].text, "a -> b");
}

TEST(GiftParserTest, MistakesAreErrorsWithTheirLines) {
  const MistakeCase cases[] = {
      {"Q1 {=a\n~b\n", 1, "never closed"},
      {"Q1 {=a ~%x%b}\n", 1, "not a percentage"},
      {"Q1 {=a ~%50b}\n", 1, "no closing '%'"},
      {"Q1 {a ~b}\n", 1, "must begin with '='"},
      {"Q1 {=a ~b}\nQ2 {=c ~d}\n", 2, "blank line"},
      {"// weight: 1\n// weight: 2\nQ1 {=a ~b}\n", 2, "second weight"},
      {"// weight: два\nQ1 {=a ~b}\n", 1, "must be a number"},
  };
  ExpectFirstErrors(cases, [](const std::string& source, Diagnostics& d) { Parse(source, d); });
}

TEST(GiftParserTest, ATextWithoutAnAnswerBlockIsADescriptionSkipped) {
  // As Moodle imports it: a description, shown between questions. Its
  // weight goes with it.
  Diagnostics d;
  const auto bank =
      Parse("Q1 {=a ~b}\n\n// weight: 3\nТекст без ответов\n\nQ3 {=a ~b}\n\nКонец\n", d);
  EXPECT_FALSE(d.HasErrors()) << AllText(d);
  ASSERT_EQ(bank.questions.size(), 2u) << AllText(d);
  EXPECT_EQ(bank.questions[1].text, "Q3");
  EXPECT_EQ(bank.questions[1].weight, 1);
  ASSERT_EQ(d.All().size(), 2u) << AllText(d);
  EXPECT_EQ(d.All()[0].line, 4);
  EXPECT_NE(d.All()[0].message.find("description"), std::string::npos);
  EXPECT_EQ(d.All()[1].line, 8);
  EXPECT_TRUE(bank.otherTypes.empty()) << "a description is no question";
}

TEST(GiftParserTest, CategoriesCrLfAndAWeightAtTheEnd) {
  Diagnostics d;
  const auto bank = Parse("$CATEGORY: $course$/Тест\r\n\r\nQ1 {=a ~b}\r\n\r\n// weight: 2\r\n", d);
  ASSERT_EQ(bank.questions.size(), 1u);
  EXPECT_EQ(bank.questions[0].answers[1].text, "b");
  ASSERT_EQ(d.All().size(), 1u);
  EXPECT_EQ(d.All()[0].severity, Severity::Warning);
  EXPECT_EQ(d.All()[0].line, 5);
}

// Questions are numbered as the source holds them, the skipped ones
// counted; several skipped of one type are one line that names them.
TEST(GiftParserTest, SkippedQuestionsAreCountedAndSaidOncePerType) {
  Diagnostics d;
  const auto bank = Parse(
      "Земля круглая? {T}\n\n::Т2:: Вода мокрая? {T}\n\nЦвета? {~%50%а ~%50%б}\n\n"
      "Цвета 2? {~%50%а ~%50%б}\n\nСколько? {#2}\n\n::Т6 :: Да? {=a ~b}\n\nНет? {=a ~b}\n",
      d);
  ASSERT_EQ(bank.questions.size(), 2u) << AllText(d);
  EXPECT_EQ(bank.questions[0].title, "Т6");
  // Seven questions start on every other line from 1 to 13. The five skipped ones use up the
  // numbers 1 to 5, so the first one kept is 6.
  EXPECT_EQ(bank.questions[0].ordinal, 6);
  EXPECT_EQ(bank.questions[1].title, "");
  EXPECT_EQ(bank.questions[1].ordinal, 7);
  // The whole text is compared, so the order counts as well: by the first line of each type. A
  // skipped question is named by its title if it has one, else by its number, and a type skipped
  // just once gets the shorter wording.
  EXPECT_EQ(AllText(d),
            "s.gift:1: warning: 2 questions of type \"true/false\" are skipped; only "
            "multiple-choice questions go into a bank: 1 (line 1), \"Т2\" (line 3)\n"
            "s.gift:5: warning: 2 questions of type \"multiple answer\" are skipped; only "
            "multiple-choice questions go into a bank: 3 (line 5), 4 (line 7); mark the right "
            "answer with '=' (or a partly right one with '=%50%') to make each single-choice\n"
            "s.gift:9: warning: a numerical question; only multiple-choice questions go into a "
            "bank, so it is skipped\n");
}

}  // namespace
}  // namespace exam::admin
