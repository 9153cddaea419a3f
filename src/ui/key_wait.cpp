/*
 * Builds a blocking key read and a timed key drain on the console's polling.
 */
#include "ui/key_wait.h"

namespace exam {

KeyText NextKey(TextConsole& console) {
  KeyText key;
  while ((key = console.PollKey()).empty()) console.AwaitKey();
  return key;
}

void IgnoreKeysFor(TextConsole& console, double seconds) {
  const double until = console.SteadySeconds() + seconds;
  for (;;) {
    // Emptying the queue before the time check drops waiting keys even for zero seconds.
    while (!console.PollKey().empty()) {
    }
    if (console.SteadySeconds() >= until) return;
    console.AwaitKey(until);
  }
}

}  // namespace exam
