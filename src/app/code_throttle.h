// Slows down guessing at the console lock. A wrong code costs a pause in
// which every key is thrown away, the keys already waiting too, so a pasted
// list of codes is gone after its first code. Repeated wrong codes within
// a minute make the pause longer; a supervisor who mistypes once and types
// again a moment later never notices it.
#pragma once

#include "console/text_console.h"

namespace exam {

class CodeThrottle {
 public:
  // The pause after a first wrong code, doubled for each further wrong code
  // that follows the last one within kStreakSeconds, up to kLongestPause.
  static constexpr double kFirstPause = 1.0;
  static constexpr double kLongestPause = 8.0;
  static constexpr double kStreakSeconds = 60.0;

  // Seconds to ignore keys after a wrong code given at steady time `now`.
  double PauseAfterWrongCode(double now);

 private:
  int streak_ = 0;
  double lastWrongAt_ = 0;
};

// Throws away the keys waiting and every key that arrives in the next
// `seconds` of the console's clock.
void IgnoreKeysFor(TextConsole& console, double seconds);

}  // namespace exam
