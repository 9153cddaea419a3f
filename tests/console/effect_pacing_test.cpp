#include "console/effect_pacing.h"

#include <gtest/gtest.h>

namespace exam {
namespace {

constexpr double kPause = 0.010;
constexpr double kGap = 0.1;

TEST(EffectPacingTest, FramesOnTimeAreAllDrawnOnePauseApart) {
  EffectPacing pacing(kPause, kGap);
  double now = 5.0;
  for (int frame = 0; frame < 13; ++frame) {
    EXPECT_TRUE(pacing.Draw(now)) << frame;
    EXPECT_DOUBLE_EQ(pacing.Due(), 5.0 + (frame + 1) * kPause);
    now = pacing.Due() + 0.0003;  // woken a little late, as poll does
  }
}

TEST(EffectPacingTest, AStationAFrameBehindSkipsFramesUntilItIsOnTimeAgain) {
  EffectPacing pacing(kPause, kGap);
  ASSERT_TRUE(pacing.Draw(1.000));
  // Kept off the CPU for 35 ms: frames 2 and 3 (due at 10 and 20 ms) are a
  // whole frame late and skipped; frame 4 (due at 30 ms) is drawn.
  EXPECT_FALSE(pacing.Draw(1.035));
  EXPECT_FALSE(pacing.Draw(1.035));
  EXPECT_TRUE(pacing.Draw(1.035));
  EXPECT_DOUBLE_EQ(pacing.Due(), 1.040);
}

TEST(EffectPacingTest, AFrameLongAfterTheLastBeginsANewEffect) {
  EffectPacing pacing(kPause, kGap);
  ASSERT_TRUE(pacing.Draw(1.000));
  EXPECT_TRUE(pacing.Draw(2.000));
  EXPECT_DOUBLE_EQ(pacing.Due(), 2.010);
}

}  // namespace
}  // namespace exam
