#include "records/bank_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace exam {
namespace {

TEST(HexPairToByteTest, DigitRules) {
  struct Case {
    std::string field;
    int expected;
  };
  const std::vector<Case> cases = {
      {"2A", 42},             // ordinary
      {"FF", 255},            //
      {"00", 0},   {"7", 7},  // one character: a space goes in front
      {"", 0},                // empty: two spaces
      {"123", 35},            // the last two characters count
      {"2a", 34},             // lower case is not a digit: takes the pattern of 2
      {"ff", 0},              // neither is a digit
      {"5G", 85},             // G takes the pattern of 5
      {"G5", 5},              // G brings nothing; 5 stands for itself
      {" 5", 5},   {"5 ", 85},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HexPairToByte(c.field), c.expected) << '"' << c.field << '"';
}

TEST(DecodeValueTest, OffsetSixtyFourDivisorThirtyTwo) {
  struct Case {
    std::string field;
    float expected;
  };
  const std::vector<Case> cases = {
      {"60", 1.0f},     {"40", 0.0f},  {"50", 0.5f},     {"30", -0.5f},
      {"44", 0.125f},   {"00", -2.0f}, {"FF", 5.96875f}, {"", -2.0f},  // empty: -64/32
      {"41", 0.03125f},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeValue(c.field), c.expected) << '"' << c.field << '"';
}

TEST(EncodeValueTest, InverseOfDecodeForEveryByte) {
  for (int b = 0; b <= 255; ++b) {
    char field[3];
    std::snprintf(field, sizeof field, "%02X", b);
    EXPECT_EQ(EncodeValue(DecodeValue(field)), std::optional<std::string>(field)) << field;
  }
  EXPECT_EQ(EncodeValue(1.0f), "60");
  EXPECT_EQ(EncodeValue(-0.5f), "30");
  EXPECT_EQ(EncodeValue(0.125f), "44");
}

TEST(EncodeValueTest, ValuesWithoutAField) {
  for (float v : {0.01f, 6.0f, -2.03125f, 1e-9f, 1e30f}) {
    EXPECT_EQ(EncodeValue(v), std::nullopt) << v;
  }
  EXPECT_EQ(EncodeValue(std::numeric_limits<float>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(EncodeValue(std::numeric_limits<float>::infinity()), std::nullopt);
}

}  // namespace
}  // namespace exam
