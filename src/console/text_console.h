// The console every screen, key, clock reading and random number of the
// station goes through: a 25 x 80 model of cells over a backend.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure_sink.h"
#include "console/console_backend.h"
#include "console/key.h"
#include "console/pc_color.h"
#include "console/screen_model.h"

namespace exam {

class TextConsole;

// The one process-wide failure handler. The station's handlers never return:
// they write a message and call Halt.
using FailureHandler = std::function<void(TextConsole&)>;

class TextConsole : public FailureSink {
 public:
  explicit TextConsole(ConsoleBackend& backend);
  ~TextConsole() override = default;
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  // Screen.
  void SetColor(PcColor fg, PcColor bg);
  void SetColor(ColorPair colors) { SetColor(colors.fg, colors.bg); }
  void SetColor(PcColor fg);  // the background stays
  void MoveCursor(float row, float column);
  void MoveCursor(float row, float column, float visible);
  void ClearScreen();
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  void Beep();

  // Keyboard and waiting.
  KeyText PollKey();
  std::string WaitKey();
  void Pause(float seconds);
  // Blocks until a key is waiting in the type-ahead buffer or the steady
  // clock reaches deadline. Loops that poll for keys call it between polls
  // so that they sleep instead of spinning; behaviour is the same.
  void AwaitKey(std::optional<double> steadyDeadline = std::nullopt);

  // Clock, date and random numbers.
  float SecondsSinceMidnight();
  std::string TodayText();
  WallTime WallClock();
  double SteadySeconds();
  void Randomize(float seed);
  float Random();

  // Failures and the end of the program.
  void SetFailureHandler(FailureHandler handler);
  const FailureHandler& GetFailureHandler() const { return handler_; }
  [[noreturn]] void Fail(std::string_view what) override;
  void StopIfAsked() override;
  [[noreturn]] void Halt();
  [[noreturn]] void EndRun();

  // Lets the device show one frame of a window effect.
  void EffectFrame();

  const ScreenModel& Screen() const { return screen_; }
  std::uint8_t CurrentFg() const { return fg_; }
  std::uint8_t CurrentBg() const { return bg_; }

 private:
  void PutChar(std::uint8_t ch);
  void LineEnd();
  void TakeArrivedKeys(std::optional<double> deadline);
  [[noreturn]] void EndAfterAnyKey();

  ConsoleBackend& backend_;
  ScreenModel screen_;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  std::deque<Key> typeAhead_;
  std::uint64_t randomState_ = 0x853c49e6748fea9bULL;
  FailureHandler handler_;
  bool handlerRunning_ = false;
};

// A number taken as the nearest integer, halves to the even neighbour.
int NearestInt(float x);

}  // namespace exam
