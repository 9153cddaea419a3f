#include "app/console_lock.h"

#include <string>

#include "app/code_throttle.h"
#include "app/lock_pause.h"
#include "base/number_text.h"

namespace exam {
namespace {

constexpr int kCodeLength = 3;

// A supervisor code stands for the release code, and the release code
// itself is accepted too.
bool CodeAccepted(const std::string& code, const LockCodes& codes) {
  return CodeMatches(code, codes.supervisor1Hash) || CodeMatches(code, codes.supervisor2Hash) ||
         CodeMatches(code, codes.releaseHash);
}

}  // namespace

void RunConsoleLock(TextConsole& console, const LockCodes& codes) {
  RunConsoleLock(console, codes, LockHistory{});
}

void RunConsoleLock(TextConsole& console, const LockCodes& codes, const LockHistory& history) {
  CodeThrottle throttle;
  int wrongCodes = history.wrongCodes;
  if (wrongCodes > 0) throttle.GoOn(wrongCodes, console.SteadySeconds());
  for (;;) {
    std::string code;
    int count = 1;
    while (count <= kCodeLength) {
      // An extended key comes back as NUL and fills one place.
      const std::string key = UpperText(console.WaitKey());
      if (key == " ") {
        code.clear();
        count = 1;
        continue;
      }
      code += key;
      ++count;
    }
    if (CodeAccepted(code, codes)) return;
    ++wrongCodes;
    if (history.onWrongCode) history.onWrongCode(wrongCodes);
    SitOutPause(console, throttle.PauseAfterWrongCode(console.SteadySeconds()), wrongCodes);
  }
}

}  // namespace exam
