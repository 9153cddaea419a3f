/*
 * Builds banks from question sources and checks the bytes, the station's reading of them and the
 * diagnostics a teacher would see. A source is parsed and then written with one Diagnostics
 * object, so the complaints of both steps end up in one list. Good sources are compared byte for
 * byte or loaded through the station's own loader; bad ones must give no bank and an error at the
 * right source line. The last tests fix the exact wording, numbering and grouping of warnings.
 */
#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/banks/writer.h"
#include "admin/sources/gift_parser.h"
#include "admin/sources/source_format.h"
#include "base/cp866.h"
#include "records/bank_format.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::AllText;
using fixtures::GiftQuestion;
using fixtures::GiftQuestions;
using fixtures::LoadAsStation;

// Gives no bytes when the bank is refused; the reasons are then in d, which collects from the
// parser and the writer alike.
std::optional<std::string> Build(const std::string& gift, Diagnostics& d) {
  return WriteBank(ParseGift(gift, "s.gift", d), "s.gift", d);
}

// The warnings and errors of building (notes left out).
std::vector<Diagnostic> Complaints(const Diagnostics& d) {
  std::vector<Diagnostic> out;
  for (const auto& x : d.All()) {
    if (x.severity != Severity::Note) out.push_back(x);
  }
  return out;
}

TEST(BankWriterTest, WritesTheRecordsTheStationReads) {
  Diagnostics d;
  const auto bytes = Build(
      "// weight: 2\n"
      "Сколько бит в байте? {=8 ~%50%4 ~%-25%2 ~1 ~16}\n\n" +
          GiftQuestions(6),
      d);
  ASSERT_TRUE(bytes) << AllText(d);
  EXPECT_TRUE(Complaints(d).empty()) << AllText(d);
  // A one-line question goes on the middle of its three lines, and each answer has two lines. The
  // last line holds five answer values and the weight in hex, counted in steps of 1/32 from 40 for
  // zero: 50% is 16 steps, so 50; -25% is 8 steps down, so 38; weight 2 is 64 steps, so 80.
  const std::string first =
      Cp("\r\nСколько бит в байте?\r\n\r\n"
         "8\r\n\r\n4\r\n\r\n2\r\n\r\n1\r\n\r\n16\r\n\r\n"
         "60,50,38,40,40,80\r\n");
  EXPECT_EQ(bytes->substr(0, first.size()), first);
  // Seven records of 14 lines each: three for the question, ten for the answers, one for the
  // values.
  EXPECT_EQ(std::count(bytes->begin(), bytes->end(), '\n'), 7 * 14);
}

TEST(BankWriterTest, SameSourceSameBytes) {
  const std::string source = GiftQuestions(9);
  Diagnostics a, b;
  EXPECT_EQ(Build(source, a), Build(source, b));
}

TEST(BankWriterTest, RoundTripThroughTheStationsLoader) {
  const std::string longQuestion =
      "Какое из следующих утверждений о двоичной системе счисления верно, если учесть, что "
      "каждый разряд числа может принимать только два значения?";
  const std::string longAnswer =
      "Каждый следующий разряд двоичного числа весит вдвое больше предыдущего, начиная с "
      "младшего разряда";
  Diagnostics d;
  const auto bytes = Build(
      "// weight: 1.5\n" + longQuestion + " {=" + longAnswer +
          " ~%25%четверть ~%-50%минус\\nполовина ~нет ~%12.5%одна восьмая}\n\n" + GiftQuestions(7),
      d);
  ASSERT_TRUE(bytes) << AllText(d);
  TempDir dir;
  const auto load = LoadAsStation(dir.Write("work1.dan", *bytes));
  ASSERT_TRUE(load->bank);
  const QuestionBank& bank = *load->bank;
  ASSERT_EQ(bank.QuestionCount, 8);

  std::string question;
  for (int l = 1; l <= 3; ++l) {
    const std::string stored = bank.QuestionText[1][l];
    ASSERT_GE(stored.size(), 2u);
    ASSERT_LE(stored.size(), 69u);
    // The loader keeps one blank on each side of a question line. Without them the wrapped pieces
    // join with single blanks into the source text; the limit of 69 leaves 67 characters for the
    // text itself.
    const std::string line = stored.substr(1, stored.size() - 2);
    if (!line.empty()) question += (question.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(Cp866ToUtf8(question), longQuestion);
  auto answer = [&](int k) {
    std::string text;
    for (int l = 2 * k - 1; l <= 2 * k; ++l) {
      std::string line = bank.AnswerText[1][l].substr(1);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) text += (text.empty() ? "" : "|") + line;
    }
    return Cp866ToUtf8(text);
  };
  std::string first = answer(1);
  ASSERT_NE(first.find('|'), std::string::npos) << "wrapped onto its second line";
  // The writer's own wrap replaced a blank, so putting it back must give the source text.
  first[first.find('|')] = ' ';
  EXPECT_EQ(first, longAnswer);
  // A break written in the source stays a break.
  EXPECT_EQ(answer(3), "минус|половина");
  // These are all multiples of 1/32 and exact as floats, so they can be compared for equality.
  const float values[] = {1, 0.25f, -0.5f, 0, 0.125f};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(bank.AnswerValue[1][k], values[k - 1]) << k;
  EXPECT_EQ(bank.QuestionWeight[1], 1.5f);
  EXPECT_EQ(bank.QuestionWeight[2], 1.0f);
  // The long question comes first and moves the plain ones up by one, so question 8 of the bank is
  // the seventh of them.
  EXPECT_EQ(Cp866ToUtf8(bank.QuestionText[8][2]), " Вопрос 7 ");
  EXPECT_EQ(bank.AnswerValue[8][4], 0.5f);
}

TEST(BankWriterTest, FewerAnswersArePaddedAndOddPercentagesRounded) {
  Diagnostics d;
  const auto bytes = Build("Вопрос {=да ~%33.333%может быть}\n\n" + GiftQuestions(6), d);
  ASSERT_TRUE(bytes) << AllText(d);
  const auto complaints = Complaints(d);
  ASSERT_EQ(complaints.size(), 2u) << AllText(d);
  EXPECT_NE(complaints[0].message.find("3 empty answers worth 0"), std::string::npos);
  EXPECT_NE(complaints[1].message.find("33.333% is not a multiple of 1/32"), std::string::npos);
  EXPECT_NE(complaints[1].message.find("rounded to 34.375%"), std::string::npos);
  // The three added answers are six empty lines. 33.333% is 10.67 steps of 1/32 and rounds to 11,
  // which is 34.375% and is stored as 4B.
  const std::string record = Cp("\r\nВопрос\r\n\r\nда\r\n\r\nможет быть\r\n\r\n") +
                             "\r\n\r\n\r\n\r\n\r\n\r\n" + "60,4B,40,40,40,60\r\n";
  EXPECT_EQ(bytes->substr(0, record.size()), record);
}

TEST(BankWriterTest, WhatCannotBeBuiltIsRefused) {
  // Brings each case up to the seven questions a bank needs, so that a shortage of questions is
  // not what gets it refused.
  const std::string six = "\n\n" + GiftQuestions(6);
  struct Case {
    std::string source;
    int line;
    std::string words;
  };
  // The limits follow from one byte for each value: 00 is -200% and FF is 191/32, or 596.875%, so
  // 700% and a weight of 6 are both out of range. The long runs of x have no blank to wrap at. A
  // first line reading EndOfQuestion would be taken for the mark that ends a bank. A bad weight is
  // reported at its comment, not at the question below it.
  const Case cases[] = {
      {"Галочка \xE2\x9C\x93 нет {=a ~b}" + six, 1, "(U+2713) is not in CP866"},
      {"Вопрос {=a ~b ~c ~d ~e ~f}" + six, 1, "exactly five"},
      {"Вопрос {=a ~%700%b}" + six, 1, "-200% to 596.875%"},
      {"// weight: 6\nВопрос {=a ~b}" + six, 1, "weight 6 is outside"},
      {"Вопрос {=" + std::string(68, 'x') + " ~b}" + six, 1, "does not fit its 2 lines"},
      {std::string(210, 'x') + " {=a ~b}" + six, 1, "does not fit its 3 lines"},
      {"EndOfQuestion\\nпродолжение {=a ~b}" + six, 1, "would end the bank"},
      {GiftQuestions(6), 47, "at least 7"},
      {"Вопрос\x01 {=a ~b}" + six, 1, "control character"},
  };
  for (const auto& c : cases) {
    Diagnostics d;
    EXPECT_FALSE(Build(c.source, d)) << c.source;
    std::string found;
    // Other diagnostics may stand beside the wanted one, such as the warning about added answers;
    // the line is compared just for errors with the expected words.
    for (const auto& x : d.All()) {
      if (x.severity == Severity::Error && x.message.find(c.words) != std::string::npos) {
        EXPECT_EQ(x.line, c.line) << x.message;
        found = x.message;
      }
    }
    EXPECT_FALSE(found.empty()) << "wanted \"" << c.words << "\" in:\n" << AllText(d);
  }
}

TEST(BankWriterTest, AHundredQuestionsAtMost) {
  Diagnostics fits;
  EXPECT_TRUE(Build(GiftQuestions(100), fits)) << AllText(fits);
  Diagnostics tooMany;
  EXPECT_FALSE(Build(GiftQuestions(101), tooMany));
  ASSERT_TRUE(tooMany.HasErrors());
  EXPECT_EQ(tooMany.All().back().line, 100 * 8 + 1) << AllText(tooMany);
}

// A question is named by its title, else by its place in the source, the
// questions skipped before it counted: the name a teacher finds there.
TEST(BankWriterTest, QuestionsAreNamedAsTheirSourceNamesThem) {
  struct Case {
    std::string format;
    std::string source;
    std::vector<std::string> lines;  // each exactly so among the diagnostics
  };
  const std::string six = "\n" + GiftQuestions(6);
  // A broken question still takes a number: after the GIFT question with two answer blocks comes
  // question 3, and after the Aiken one with a bad answer letter comes question 2. The XML
  // description takes none, so the entry after it is question 2. A title loses the blanks around
  // it.
  const Case cases[] = {
      {"gift",
       "Первый? {=a ~b ~c ~d ~e}\n\n::В2:: Истина? {T}\n\n"
       "Третий? {=a ~b ~c ~d ~%33.333%e}\n\n::В4::\nЧетвёртый?\n{=a ~b ~c ~d}\n" +
           six,
       {"s:5: warning: question 3, answer 5: the value 33.333% is not a multiple of 1/32 "
        "(3.125%); rounded to 34.375%",
        "s:7: warning: question \"В4\" has 4 answers; the station always shows five, so 1 empty "
        "answer worth 0 is added"}},
      {"gift",
       "Первый? {=a ~b ~c ~d ~e}\n\nВторой {=a ~b} {=c}\n\n"
       "Третий? {=a ~b ~c ~d ~%33.333%e}\n" +
           six,
       {"s:3: error: a second answer block; questions must be separated by a blank line",
        "s:5: warning: question 3, answer 5: the value 33.333% is not a multiple of 1/32 "
        "(3.125%); rounded to 34.375%"}},
      {"xml",
       "<quiz><question type=\"truefalse\"><name><text>В1</text></name></question>\n"
       "<question type=\"description\"/><question type=\"multichoice\"><questiontext>"
       "<text>Второй?</text></questiontext><answer fraction=\"10\"><text>a</text></answer>"
       "</question>\n<question type=\"multichoice\"><name><text> В3 </text></name>"
       "<questiontext><text>Третий?</text></questiontext><answer fraction=\"10\"><text>a</text>"
       "</answer></question></quiz>",
       {"s:2: warning: 2 numbers are not multiples of 1/32 (3.125%) and are rounded: question 2, "
        "answer 1: the value 10% to 9.375% (line 2); question \"В3\", answer 1: the value 10% to "
        "9.375% (line 3)"}},
      {"aiken",
       "Первый?\nA) a\nANSWER: Z\n\nВторой?\nA) a\nB) b\nANSWER: A\n",
       {"s:5: warning: question 2 has 2 answers; the station always shows five, so 3 empty "
        "answers worth 0 are added"}},
  };
  for (const Case& c : cases) {
    // The bank itself is not looked at, since the XML and Aiken sources have fewer than seven
    // questions; their warnings must come out even so.
    Diagnostics d;
    (void)WriteBank(ParseSource(c.source, *FormatNamed(c.format), "s", d), "s", d);
    const std::string all = AllText(d);
    for (const auto& line : c.lines) {
      // The line end is part of the search, so a message that goes on after the expected words
      // does not match.
      EXPECT_NE(all.find(line + "\n"), std::string::npos) << "wanted\n" << line << "\nin\n" << all;
    }
  }
}

// Routine warnings of one kind are one line for all the questions that give
// them, the first ten listed; one of a kind, a picture or a formula stays a
// line of its own.
TEST(BankWriterTest, RepeatedWarningsAreOneLineAndPicturesStandOut) {
  std::string source;
  for (int n = 1; n <= 12; ++n) source += "Вопрос " + std::to_string(n) + " {=да ~нет}\n\n";
  source += "[html]<img src=\"a.png\"> Что это? {=a ~b ~c ~d ~e}\n\n";
  source += "[html]<img src=\"b.png\"> А это? {=a ~b ~c ~d ~e}\n\n";
  source += "Тире — «да»? {=a ~b ~c ~d ~e}\n";
  Diagnostics d;
  ASSERT_TRUE(Build(source, d)) << AllText(d);
  const std::string expected[] = {
      "s.gift:1: warning: 12 questions have fewer than five answers; the station always shows "
      "five, so empty answers worth 0 are added: 1 (line 1), 2 (line 3), 3 (line 5), 4 (line 7), "
      "5 (line 9), 6 (line 11), 7 (line 13), 8 (line 15), 9 (line 17), 10 (line 19) and 2 more",
      "s.gift:25: warning: question 13 shows a picture (a.png) that a bank cannot hold: the "
      "station asks it without the picture; --skip-unfit leaves such questions out",
      "s.gift:27: warning: question 14 shows a picture (b.png) that a bank cannot hold: the "
      "station asks it without the picture; --skip-unfit leaves such questions out",
      "s.gift:29: warning: question 15: characters CP866 lacks are written in plain forms: — as "
      "-, « as \", » as \"",
  };
  std::string lines;
  for (const auto& line : expected) lines += line + "\n";
  // The whole text is compared, so an extra line, a note or a different order fails too.
  EXPECT_EQ(AllText(d), lines);
}

}  // namespace
}  // namespace exam::admin
