/*
 * Turns banks back into GIFT and into a readable listing, and compares both with known text. Build
 * makes bank bytes from GIFT, Records reads them the way the station does, and BankAsGift or
 * BankListing renders those records. The round-trip tests build the rendered GIFT again and
 * compare the bytes; GiftRebuildDifference does the same and gives nothing when they agree, or the
 * bank line where they part.
 */
#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/banks/show.h"
#include "admin/banks/station_read.h"
#include "admin/banks/writer.h"
#include "admin/sources/gift_parser.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using fixtures::AllText;
using fixtures::GiftQuestions;

std::string Build(const std::string& gift) {
  Diagnostics d;
  const auto bytes = WriteBank(ParseGift(gift, "s.gift", d), "s.gift", d);
  EXPECT_TRUE(bytes) << AllText(d);
  return bytes.value_or("");
}

std::vector<RawRecord> Records(const std::string& bytes) {
  return ReadBankAsStation(bytes).scan.Records;
}

// Three awkward questions before seven plain ones: escaped GIFT signs, a bare percent sign, an
// empty answer, an answer that starts with a percent sign, texts that start with an empty line,
// and two answers worth 100%.
const std::string kTricky =
    "// weight: -0.5\n"
    "Символы GIFT: \\~ \\= \\# \\{ \\} \\: и \\\\ - и 100% {\n"
    "  =%50%знак \\= и \\~ внутри\n"
    "  ~%-3.125%минус\n"
    "  ~\n"
    "  ~%596.875%много\n"
    "  ~ %начало с процента\n"
    "}\n\n"
    "\\nпервая строка пуста\\nи третья {=все ~%100%верны}\n\n"
    "// weight: 2\n"
    "Верх\\n {=a\\nb ~\\nнижняя}\n\n" +
    GiftQuestions(7);

TEST(BankShowTest, GiftBuildsBackIntoTheSameBytes) {
  const std::string bank = Build(kTricky);
  const std::string gift = BankAsGift(Records(bank), "work3.dan");
  EXPECT_EQ(Build(gift), bank) << gift;
  EXPECT_EQ(GiftRebuildDifference(bank, gift), std::nullopt);
}

TEST(BankShowTest, GiftOthersReadKeepsBlocksSingleChoiceWithoutEmptyAnswers) {
  const std::string bank = Build(
      "Четыре {~a =b ~c ~d}\n\nПоловина {~%25%a =%50%b ~c}\n\nВсе {=a ~%100%b}\n\n"
      "Один {=a ~}\n\n" +
      GiftQuestions(7));
  // The empty answers the writer adds to reach five are left out again. The last block still keeps
  // one empty wrong answer, because GIFT reads a block with nothing but = answers as a
  // short-answer question.
  const std::string gift = BankAsGift(Records(bank), "work3.dan");
  EXPECT_NE(gift.find("::1:: Четыре {\n  ~ a\n  = b\n  ~ c\n  ~ d\n}\n"), std::string::npos)
      << gift;
  EXPECT_NE(gift.find("::2:: Половина {\n  ~%25% a\n  =%50% b\n  ~ c\n}\n"), std::string::npos)
      << gift;
  EXPECT_NE(gift.find("::3:: Все {\n  = a\n  ~%100% b\n}\n"), std::string::npos) << gift;
  EXPECT_NE(gift.find("::4:: Один {\n  = a\n  ~\n}\n"), std::string::npos) << gift;
  EXPECT_EQ(GiftRebuildDifference(bank, gift), std::nullopt);
}

TEST(BankShowTest, BanksMadeByHandSayWhereTheGiftDiffers) {
  std::string bank = Build(GiftQuestions(8));
  // Two spaces inside a line do not survive: GIFT makes blanks one space.
  const std::size_t at = bank.find(Cp("Вопрос 3"));
  bank.replace(at, std::string(Cp("Вопрос 3")).size(), Cp("Вопрос  3"));
  const std::string gift = BankAsGift(Records(bank), "work3.dan");
  EXPECT_EQ(GiftRebuildDifference(bank, gift), std::optional<int>(2 * 14 + 2));
}

TEST(BankShowTest, ListingShowsTextsValuesAndWeights) {
  const std::string listing = BankListing(Records(Build(kTricky)));
  EXPECT_NE(listing.find("Question 1, weight -0.5\n"
                         "  | \n"
                         "  | Символы GIFT: ~ = # { } : и \\ - и 100%\n"
                         "  | \n"
                         "  1)      0.5  знак = и ~ внутри\n"
                         "  2) -0.03125  минус\n"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("Question 3, weight 2\n  | Верх\n"), std::string::npos) << listing;
  // The second line of an answer is indented by 15 blanks, so that it starts under the first.
  EXPECT_NE(listing.find("  1)        1  a\n" + std::string(15, ' ') + "b\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("Question 10, weight 1 (the last: never asked)"), std::string::npos);
}

}  // namespace
}  // namespace exam::admin
