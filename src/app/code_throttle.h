// How long the console lock ignores keys after a wrong code. The keys
// already waiting go too, so a pasted list of codes is gone after its first
// code. Repeated wrong codes within a minute make the pause longer; a
// supervisor who mistypes once waits a second before typing again. At the
// longest pause a machine tries 7.4 codes a minute: the 17 576 codes of
// three letters take 40 hours.
#pragma once

namespace exam {

class CodeThrottle {
 public:
  // The pause after a first wrong code, doubled for each further wrong code
  // that follows the last one within kStreakSeconds, up to kLongestPause.
  static constexpr double kFirstPause = 1.0;
  static constexpr double kLongestPause = 8.0;
  static constexpr double kStreakSeconds = 60.0;
  // A key typed during a pause keeps it going until no key has come for
  // this long, so that the rest of a code begun in the pause is dropped
  // with it instead of starting the next code.
  static constexpr double kStillSeconds = 1.0;

  // Seconds to ignore keys after a wrong code given at steady time `now`.
  double PauseAfterWrongCode(double now);

  // Goes on from a streak of wrong codes that ended at steady time `now`
  // (an earlier process's lock).
  void GoOn(int streak, double now) {
    streak_ = streak;
    lastWrongAt_ = now;
  }

 private:
  int streak_ = 0;
  double lastWrongAt_ = 0;
};

}  // namespace exam
