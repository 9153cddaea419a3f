// A console backend for tests: keys arrive at scripted moments of a virtual
// clock that runs only while the program waits, so a 40-second countdown
// takes no real time.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/console_backend.h"

namespace exam {

// Thrown when the program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedBackend : public ConsoleBackend {
 public:
  explicit ScriptedBackend(WallTime start = {2026, 9, 1, 10, 0, 0, 0});

  // Queues a key `delay` seconds after the previous queued key (or after the
  // moment of the call for the first one of an empty script).
  ScriptedBackend& Press(Key key, double delay = 0);
  // Queues every byte of a CP866 text as a key, one after the other.
  ScriptedBackend& Type(std::string_view cp866, double delay = 0);
  // Queues a key at an absolute moment of the virtual steady clock.
  ScriptedBackend& PressAt(double steadySeconds, Key key);

  // Sets the wall clock without moving the steady clock.
  void SetWallClock(WallTime now);
  // Lets virtual time pass as if the program had been busy.
  void Advance(double seconds) { now_ += seconds; }

  // Records a copy of the model at every frame of a window effect.
  void RecordEffectFrames(bool on) { recordFrames_ = on; }
  const std::vector<ScreenModel>& EffectFrames() const { return frames_; }

  int BeepCount() const { return beeps_; }
  int PresentCount() const { return presents_; }
  std::size_t KeysLeft() const { return script_.size(); }

  void Present(const ScreenModel& screen) override;
  std::vector<Key> ReadKeys(std::optional<double> deadline) override;
  void Bell() override { ++beeps_; }
  WallTime Now() override;
  double SteadySeconds() override { return now_; }
  void EffectFrame(const ScreenModel& screen) override;

 private:
  struct Scheduled {
    double at;
    Key key;
  };
  std::deque<Scheduled> script_;
  double now_ = 0;
  double lastQueued_ = 0;
  WallTime wallBase_;
  double wallBaseAt_ = 0;
  bool recordFrames_ = false;
  std::vector<ScreenModel> frames_;
  ScreenModel lastPresented_;
  int beeps_ = 0;
  int presents_ = 0;
};

}  // namespace exam
