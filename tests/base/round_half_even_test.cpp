/*
 * Compares RoundHalfEven with std::nearbyint, which rounds ties to even in the default rounding
 * mode: 1.5 and 2.5 both give 2.
 */
#include "base/round_half_even.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace exam {
namespace {

TEST(RoundHalfEvenTest, MatchesNearbyintOnHalvesAndAroundThem) {
  // 8388607.5 is the largest float with a fraction; from 2^23 on, floats are whole numbers.
  const float cases[] = {0.0f,       0.5f,        1.5f,        2.5f,  -0.5f,   -1.5f,  -2.5f,
                         0.49f,      0.51f,       39.5f,       40.5f, 3.4999f, -0.3f,  1e7f,
                         8388607.5f, -8388607.5f, 16777216.0f, 1e30f, -1e30f,  2.675f, 4.625f};
  for (const float x : cases) {
    EXPECT_EQ(RoundHalfEven(x), std::nearbyint(x)) << x;
    // Negative zero equals zero, so the sign of the result for -0.3 needs a check of its own.
    EXPECT_EQ(std::signbit(RoundHalfEven(x)), std::signbit(std::nearbyint(x))) << x;
  }
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<float>::infinity()),
            std::numeric_limits<float>::infinity());
}

TEST(RoundHalfEvenTest, MatchesNearbyintOnEveryStepOfAQuarterUpToAThousand) {
  for (int k = -4000; k <= 4000; ++k) {
    const float x = static_cast<float>(k) / 4.0f;
    ASSERT_EQ(RoundHalfEven(x), std::nearbyint(x)) << x;
  }
}

}  // namespace
}  // namespace exam
