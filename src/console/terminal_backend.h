// The console on a real terminal: the 80 x 25 model is drawn in the top-left
// corner of the window by ScreenWriter from the terminal's terminfo entry,
// keys are read as raw bytes from the tty and decoded by KeyDecoder. Output
// is UTF-8 whatever the locale says.
#pragma once

#include <termios.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console_backend.h"
#include "console/effect_pacing.h"
#include "console/key_decoder.h"
#include "console/screen_model.h"
#include "console/screen_writer.h"

namespace exam {

class TerminalSignals;

// Thrown out of ReadKeys and EffectFrame when a signal (SIGTERM, SIGHUP,
// SIGINT, SIGQUIT, SIGUSR1, ...: TerminalSignals) or the loss of the
// terminal asks the program to end.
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

  void StartTerminal();
  void SetUpColors();
  void SetRawMode();
  // Draws the model, or the notice when the window is too small.
  void Draw();
  void DrawNotice();
  void WriteFrame(const TerminalFrame& frame);
  TerminalCell TerminalCellOf(wchar_t ch, unsigned attributes, int pair) const;
  bool TooSmall() const;
  // Waits for the signal pipe until the steady clock reaches `until`.
  void SleepUntil(double until);
  void HandleSignals();
  void ReadInput(std::vector<Key>& keys);
  void Resize();
  std::string ResetText(bool forFatalSignal) const;
  int PairOf(const Cell& cell, unsigned& attributes) const;

  int inFd_ = 0;
  int outFd_ = -1;  // a duplicate of standard output that frames go to
  bool terminfoLoaded_ = false;
  std::unique_ptr<ScreenWriter> writer_;
  TerminalFrame frame_;
  // The model cells frame_ was made from, while it holds the model.
  decltype(ScreenModel::cells) frameModel_{};
  bool frameHoldsModel_ = false;
  // The terminal colours (foreground, background) of each colour pair.
  std::vector<std::pair<std::int16_t, std::int16_t>> pairColors_;
  int lines_ = kRows;
  int columns_ = kColumns;
  termios shellMode_{};
  std::unique_ptr<TerminalSignals> signals_;
  KeyDecoder decoder_;
  ColorMode colorMode_ = ColorMode::kNone;
  ScreenModel model_;
  bool presented_ = false;  // model_ holds a screen to show
  bool redrawAll_ = true;   // the next draw repaints the whole window
  EffectPacing pacing_;
  int noticeRows_ = 0;       // rows the notice took when it was last shown
  bool insideTmux_ = false;  // $TMUX is set: its status line may take a row
  bool restored_ = false;
};

}  // namespace exam
