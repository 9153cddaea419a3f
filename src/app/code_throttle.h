// How long the console lock ignores keys after a wrong code. The keys
// already waiting go too, so a pasted list of codes is gone after its first
// code. Repeated wrong codes within a minute make the pause longer; a
// supervisor who mistypes once waits a second before typing again.
#pragma once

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

}  // namespace exam
