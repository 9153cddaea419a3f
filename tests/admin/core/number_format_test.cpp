/*
 * Compares DecimalText's result with the expected text for a table of doubles, then for a float
 * and for a comma in place of the point. Negative zero loses its sign, and infinity is spelled
 * inf.
 */
#include "admin/core/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace exam::admin {
namespace {

struct DecimalCase {
  double x;
  std::string text;
};

TEST(NumberFormatTest, TheShortestDecimalOfEveryDouble) {
  // In fixed notation -1e-62 would take 65 characters: the minus, "0." and 62 decimals.
  const DecimalCase cases[] = {
      {0.5, "0.5"},
      {-2, "-2"},
      {34.375, "34.375"},
      {-0.0, "0"},
      {1e20, "100000000000000000000"},
      // Too long for fixed notation in 64 characters: with an exponent,
      // never whatever the buffer held.
      {1e64, "1e+64"},
      {-1e-62, "-1e-62"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalText(c.x), c.text) << c.text;
  EXPECT_EQ(DecimalText(std::numeric_limits<float>::max()),
            "340282346638528859811704183484516925440");
  EXPECT_EQ(DecimalText(4.5f, ','), "4,5");
  EXPECT_EQ(DecimalText(-0.125, ','), "-0,125");
  // With no point in the text, the comma changes nothing.
  EXPECT_EQ(DecimalText(1e64, ','), "1e+64");
}

}  // namespace
}  // namespace exam::admin
