#include "app/code_throttle.h"

#include <algorithm>

namespace exam {

double CodeThrottle::PauseAfterWrongCode(double now) {
  streak_ = streak_ > 0 && now - lastWrongAt_ <= kStreakSeconds ? streak_ + 1 : 1;
  lastWrongAt_ = now;
  double pause = kFirstPause;
  for (int i = 1; i < streak_ && pause < kLongestPause; ++i) pause *= 2;
  return std::min(pause, kLongestPause);
}

void IgnoreKeysFor(TextConsole& console, double seconds) {
  const double until = console.SteadySeconds() + seconds;
  for (;;) {
    while (!console.PollKey().empty()) {
    }
    if (console.SteadySeconds() >= until) return;
    console.AwaitKey(until);
  }
}

}  // namespace exam
