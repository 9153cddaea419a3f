// What a console needs from the device behind it. Nothing above src/console
// knows which backend is in use.
#pragma once

#include <optional>
#include <vector>

#include "base/wall_time.h"
#include "console/key.h"
#include "console/screen_model.h"

namespace exam {

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Brings the device up to date with the model: only the cells that changed.
  virtual void Present(const ScreenModel& screen) = 0;

  // Waits until at least one key has arrived or the steady clock reaches
  // deadline (no deadline: until a key arrives), then returns the keys that
  // arrived, oldest first. A deadline already passed makes it return at once.
  virtual std::vector<Key> ReadKeys(std::optional<double> deadline) = 0;

  virtual void Bell() = 0;

  // The system clock: date and time of day.
  virtual WallTime Now() = 0;

  // Seconds on a clock that never jumps, for deadlines and timeouts.
  virtual double SteadySeconds() = 0;

  // Throws, as a wait for keys does, when the program has been asked to end
  // from outside; otherwise returns at once. For long work that waits for no
  // key, such as reading a file.
  virtual void StopIfAsked() {}

  // Called between two frames of a window effect, after the first has been
  // drawn into the model.
  virtual void EffectFrame(const ScreenModel& screen) { (void)screen; }
};

}  // namespace exam
