#include "app/lock_pause.h"

#include <algorithm>
#include <cmath>

#include "app/code_throttle.h"
#include "base/cp866.h"
#include "ui/row_notice.h"

namespace exam {
namespace {

constexpr int kNoticeRow = 1;

}  // namespace

std::string PauseNoticeText(int secondsLeft, int wrongCodes) {
  return Cp("Пауза после неверного кода: ") + std::to_string(secondsLeft) +
         Cp(" с, клавиши не принимаются. Неверных кодов: ") + std::to_string(wrongCodes);
}

void SitOutPause(TextConsole& console, double seconds, int wrongCodes) {
  RowNotice notice(console, kNoticeRow);
  double until = console.SteadySeconds() + seconds;
  for (;;) {
    // The keys waiting go, and each one keeps the pause going a while.
    while (!console.PollKey().empty()) {
      until = std::max(until, console.SteadySeconds() + CodeThrottle::kStillSeconds);
    }
    const double now = console.SteadySeconds();
    if (now >= until) return;
    const int left = static_cast<int>(std::ceil(until - now));
    notice.Show(PauseNoticeText(left, wrongCodes));
    // Woken by a key, or when the number shown is to go down.
    console.AwaitKey(until - (left - 1));
  }
}

}  // namespace exam
