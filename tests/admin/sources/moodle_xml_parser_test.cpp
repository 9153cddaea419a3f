/*
 * Checks how Moodle XML becomes a bank of multiple-choice questions plus diagnostics. Each test
 * parses an inline document, then looks at the questions returned, at the Diagnostics object it
 * passed in, or at both. Expected line numbers are those of the inline document, so a line added
 * to it shifts them.
 */
#include "admin/sources/moodle_xml_parser.h"

#include <gtest/gtest.h>

#include "admin/admin_test_support.h"

namespace exam::admin {
namespace {

using fixtures::AllText;

TEST(MoodleXmlParserTest, MultipleChoiceWithFractionsAndGrade) {
  Diagnostics d;
  const auto bank = ParseMoodleXml(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<quiz>\n"
      "  <question type=\"category\"><category><text>$course$/x</text></category></question>\n"
      "  <question type=\"multichoice\">\n"
      "    <name><text>Байт</text></name>\n"
      "    <questiontext format=\"html\"><text><![CDATA[<p>Сколько&nbsp;бит в "
      "<b>байте</b>?</p>]]></text></questiontext>\n"
      "    <defaultgrade>2.0000000</defaultgrade>\n"
      "    <answer fraction=\"100\" format=\"html\"><text>8</text></answer>\n"
      "    <answer fraction=\"-33.33333\"><text>&lt;4&gt; &amp; &#1040;</text></answer>\n"
      "    <answer fraction=\"0\" format=\"plain_text\"><text>16  &lt;b&gt;</text></answer>\n"
      "  </question>\n"
      "  <question type=\"truefalse\"><questiontext><text>x</text></questiontext></question>\n"
      "</quiz>\n",
      "s.xml", d);
  ASSERT_EQ(bank.questions.size(), 1u) << AllText(d);
  const auto& q = bank.questions[0];
  EXPECT_EQ(q.text, "Сколько бит в байте?");
  EXPECT_EQ(q.weight, 2);
  EXPECT_EQ(q.weightLine, 7);
  EXPECT_EQ(q.line, 4);
  ASSERT_EQ(q.answers.size(), 3u);
  EXPECT_EQ(q.answers[0].percent, 100);
  EXPECT_EQ(q.answers[1].percent, -33.33333);
  EXPECT_EQ(q.answers[1].text, "<4> & А");
  // Plain text keeps the bracketed b, which HTML would drop as a tag; the double space still
  // shrinks to one.
  EXPECT_EQ(q.answers[2].text, "16 <b>");
  EXPECT_EQ(q.answers[2].line, 10);
  // The category element is passed over silently, so the true/false question gives the sole
  // diagnostic.
  ASSERT_EQ(d.All().size(), 1u);
  EXPECT_EQ(d.All()[0].severity, Severity::Warning);
  EXPECT_EQ(d.All()[0].line, 12);
  EXPECT_NE(d.All()[0].message.find("truefalse"), std::string::npos);
}

TEST(MoodleXmlParserTest, BrokenXmlIsAnErrorOnItsLine) {
  Diagnostics d;
  ParseMoodleXml("<quiz>\n<question type=\"multichoice\">\n</quiz>\n", "s.xml", d);
  ASSERT_TRUE(d.HasErrors());
  EXPECT_EQ(d.All()[0].line, 3) << AllText(d);

  Diagnostics other;
  ParseMoodleXml("<html/>", "s.xml", other);
  ASSERT_TRUE(other.HasErrors());
  EXPECT_NE(other.All()[0].message.find("<quiz>"), std::string::npos);
}

// A question's <name> is its title; without one it is numbered among the
// questions, the skipped ones counted, descriptions not.
TEST(MoodleXmlParserTest, QuestionsAreNamedAndSkippedOnesSaidOncePerType) {
  Diagnostics d;
  const auto bank = ParseMoodleXml(
      "<quiz>\n"
      "<question type=\"truefalse\"><name><text>В1</text></name></question>\n"
      "<question type=\"description\"><name><text>О сетях</text></name></question>\n"
      "<question type=\"truefalse\"></question>\n"
      "<question type=\"multichoice\"><name><text>\n  Байт  </text></name><questiontext>"
      "<text>Сколько?</text></questiontext><answer fraction=\"100\"><text>8</text></answer>"
      "</question>\n"
      "</quiz>\n",
      "s.xml", d);
  ASSERT_EQ(bank.questions.size(), 1u) << AllText(d);
  EXPECT_EQ(bank.questions[0].title, "Байт");
  // The true/false questions take 1 and 2 and the description takes none, which leaves 3 here; the
  // nameless one is quoted by its number 2 in the warning below.
  EXPECT_EQ(bank.questions[0].ordinal, 3);
  EXPECT_EQ(AllText(d),
            "s.xml:2: warning: 2 questions of type \"true/false\" are skipped; only "
            "multiple-choice questions go into a bank: \"В1\" (line 2), 2 (line 4)\n"
            "s.xml:3: warning: a question of type \"description\"; only multiple-choice "
            "questions go into a bank, so it is skipped\n");
}

}  // namespace
}  // namespace exam::admin
