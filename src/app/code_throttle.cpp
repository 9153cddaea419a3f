/*
 * Turns a streak of wrong codes into a pause that grows to a limit.
 */
#include "app/code_throttle.h"

#include <algorithm>

namespace exam {

double CodeThrottle::PauseAfterWrongCode(double now) {
  streak_ = streak_ > 0 && now - lastWrongAt_ <= kStreakSeconds ? streak_ + 1 : 1;
  lastWrongAt_ = now;
  double pause = kFirstPause;
  // Streaks of 1, 2, 3 and 4 give 1, 2, 4 and 8 seconds; longer ones stay at 8.
  for (int i = 1; i < streak_ && pause < kLongestPause; ++i) pause *= 2;
  return std::min(pause, kLongestPause);
}

}  // namespace exam
