// The console on a real terminal: ncurses draws the 80 x 25 model in the
// top-left corner of the window, keys are read as raw bytes from the tty and
// decoded by KeyDecoder. Output is UTF-8 whatever the locale says.
#pragma once

#include <termios.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console_backend.h"
#include "console/key_decoder.h"
#include "console/screen_model.h"

struct screen;

namespace exam {

class TerminalSignals;

// Thrown out of ReadKeys and EffectFrame when a signal (SIGTERM, SIGHUP,
// SIGINT) or the loss of the terminal asks the program to end.
struct TerminalStop {
  int signal = 0;
};

class TerminalBackend : public ConsoleBackend {
 public:
  // Takes over the terminal on standard input and output. Throws
  // std::runtime_error when there is none or its type is unknown.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Gives the terminal back: the shell's mode, normal colours and cursor.
  // The last screen stays, the cursor on the row below its last used row so
  // that what comes next (the shell prompt) follows it. Safe to call twice.
  void Restore();

  void Present(const ScreenModel& screen) override;
  std::vector<Key> ReadKeys(std::optional<double> deadline) override;
  void Bell() override;
  WallTime Now() override;
  double SteadySeconds() override;
  void EffectFrame(const ScreenModel& screen) override;
  void StopIfAsked() override;

 private:
  enum class ColorMode { kSixteen, kEight, kNone };

  void StartCurses();
  void SetUpColors();
  void SetRawMode();
  // Draws the model, or the notice when the window is too small.
  void Draw();
  void DrawNotice();
  void ShowCursor(bool visible);
  bool TooSmall() const;
  // Waits for the signal pipe until the steady clock reaches `until`.
  void SleepUntil(double until);
  void HandleSignals();
  void ReadInput(std::vector<Key>& keys);
  void Resize();
  std::string ResetText(bool forFatalSignal) const;
  int PairOf(const Cell& cell, unsigned& attributes) const;

  int inFd_ = 0;
  int outFd_ = -1;  // a duplicate of standard output that ncurses writes to
  FILE* out_ = nullptr;
  screen* screen_ = nullptr;
  termios shellMode_{};
  std::unique_ptr<TerminalSignals> signals_;
  KeyDecoder decoder_;
  ColorMode colorMode_ = ColorMode::kNone;
  ScreenModel model_;
  bool presented_ = false;   // model_ holds a screen to show
  bool redrawAll_ = true;    // the next draw repaints the whole window
  int cursorShown_ = -1;     // -1: not yet set
  int noticeRows_ = 0;       // rows the notice took when it was last shown
  bool insideTmux_ = false;  // $TMUX is set: its status line may take a row
  bool restored_ = false;
};

}  // namespace exam
