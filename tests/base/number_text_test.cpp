/*
 * Pins down the exact text of numbers, in a general format and in one with two decimals, and the
 * upper-casing of CP866 text. The two number formats run over tables as parameterised tests, and
 * the PrintTo overloads make a failing case readable.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

struct NumberCase {
  float x;
  const char* text;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.x << " -> \"" << c.text << '"'; }

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, FormatsLikeThePcBasicPrint) {
  EXPECT_EQ(NumberText(GetParam().x), GetParam().text) << GetParam().x;
}

// A number that is not negative has a space where the sign would be, and the zero before the point
// is dropped. Seven significant digits are kept: 1234567 prints in full, while 12345678 becomes
// 1.234568E+07.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextTest,
    ::testing::Values(
        NumberCase{5, " 5"}, NumberCase{40, " 40"}, NumberCase{0, " 0"}, NumberCase{-1, "-1"},
        NumberCase{0.75f, " .75"}, NumberCase{0.05f, " .05"}, NumberCase{4.6f, " 4.6"},
        NumberCase{4.5f, " 4.5"}, NumberCase{0.125f, " .125"}, NumberCase{3.455f, " 3.455"},
        NumberCase{3.4525f, " 3.4525"}, NumberCase{-0.5f, "-.5"}, NumberCase{-1.5f, "-1.5"},
        NumberCase{3.4666667f, " 3.466667"}, NumberCase{1234567, " 1234567"},
        NumberCase{12345678, " 1.234568E+07"}, NumberCase{0.0001f, " .0001"},
        NumberCase{1e-8f, " 1E-08"},
        // 2^-11 = 0.00048828125 ties at the 8th digit: away from zero, and too small for fixed.
        NumberCase{0x1p-11f, " 4.882813E-04"}, NumberCase{-0x1p-11f, "-4.882813E-04"},
        NumberCase{9999999, " 9999999"}));

struct TwoDecimalCase {
  float x;
  const char* text;
};
void PrintTo(const TwoDecimalCase& c, std::ostream* os) { *os << c.x << " -> " << c.text; }

class TwoDecimalTextTest : public ::testing::TestWithParam<TwoDecimalCase> {};

TEST_P(TwoDecimalTextTest, RoundsTheExactValueHalfAwayFromZero) {
  EXPECT_EQ(TwoDecimalText(GetParam().x), GetParam().text) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoDecimalTextTest,
    ::testing::Values(TwoDecimalCase{4.6f, "4.60"}, TwoDecimalCase{5, "5.00"},
                      TwoDecimalCase{0, "0.00"}, TwoDecimalCase{0.75f, "0.75"},
                      TwoDecimalCase{4.5f, "4.50"}, TwoDecimalCase{2.675f, "2.67"},
                      TwoDecimalCase{4.625f, "4.63"}, TwoDecimalCase{0.125f, "0.13"},
                      TwoDecimalCase{3.455f, "3.45"}, TwoDecimalCase{3.4525f, "3.45"},
                      TwoDecimalCase{4.999f, "5.00"}, TwoDecimalCase{-0.5f, "-.50"},
                      TwoDecimalCase{-1.5f, "%-1.50"}, TwoDecimalCase{9.996f, "%10.00"},
                      TwoDecimalCase{12.5f, "%12.50"}, TwoDecimalCase{-0.125f, "-.13"},
                      TwoDecimalCase{-0.996f, "%-1.00"}));

TEST(UpperTextTest, ChangesOnlyLatinSmallLetters) {
  EXPECT_EQ(UpperText("abc"), "ABC");
  EXPECT_EQ(UpperText("el-12-99"), "EL-12-99");
  const std::string cyrillic = "\xAF\xE0\xA8\xA2\xA5\xE2 \x80\xA1";  // привет Аб
  EXPECT_EQ(UpperText(cyrillic), cyrillic);
  // In ASCII { follows z and ` precedes a, so a range check that is off by one shows here.
  EXPECT_EQ(UpperText("z{`a@"), "Z{`A@");
}

}  // namespace
}  // namespace exam
