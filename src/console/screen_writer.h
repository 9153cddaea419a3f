// Turns frames of terminal cells into the bytes that bring a terminal from
// the frame it shows to the next one: only the cells that changed, with the
// shortest cursor moves and attribute changes the terminal offers. The
// attributes stay as the last cell left them between frames; a frame that
// changes one digit of the countdown costs a couple of bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "console/terminal_capabilities.h"

namespace exam {

// Colours as the terminal numbers them (0-255); -1 is its own default.
struct TerminalStyle {
  static constexpr std::uint8_t kBold = 1;
  static constexpr std::uint8_t kDim = 2;
  static constexpr std::uint8_t kReverse = 4;
  std::int16_t fg = -1;
  std::int16_t bg = -1;
  std::uint8_t attributes = 0;
  bool operator==(const TerminalStyle&) const = default;
};

struct TerminalCell {
  char32_t ch = U' ';
  TerminalStyle style;
  bool operator==(const TerminalCell&) const = default;
};

// What the terminal is to show in its top-left height x width (at most the
// station's 25 x 80), and where the cursor stands. 0-based.
struct TerminalFrame {
  std::array<std::array<TerminalCell, kColumns>, kRows> cells{};
  int height = kRows;
  int width = kColumns;
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalCapabilities capabilities);

  // The window's size. What the terminal shows is then unknown: the next
  // frame clears the window and paints every cell.
  void Resize(int lines, int columns);
  // The bytes that reset the terminal and clear the window, for a start.
  std::string Clear();
  // Appends the bytes that turn the last frame into this one.
  void Write(const TerminalFrame& frame, std::string& out);

  const TerminalCapabilities& Capabilities() const { return caps_; }

 private:
  // The capabilities that take one number.
  enum Filled {
    kRight,
    kLeft,
    kUp,
    kDown,
    kColumnAddress,
    kRowAddress,
    kErase,
    kForeground,
    kBackground,
    kFilledCount
  };

  void MoveTo(int row, int column, std::string& out);
  // The shortest way from the cursor to (row, column), as up to three pieces.
  struct Way {
    const std::string* piece[3] = {nullptr, nullptr, nullptr};
    std::size_t size = 0;
  };
  Way Move(int row, int column);
  // Capabilities filled in with their numbers, kept once made: tiparm and
  // tputs cost far more than the frame's own work.
  const std::string& Fill(Filled which, int n);
  const std::string& Address(int row, int column);
  const std::string& Repeated(Filled which, int n);
  void SetStyle(const TerminalStyle& style, std::string& out);
  void Put(const TerminalCell& cell, std::string& out);
  // How many changed cells from (row, column) on equal that cell and are
  // shorter erased in one go than written; 0 when none.
  int ErasableRun(const TerminalFrame& frame, int row, int column);
  bool ChangedAfter(const TerminalFrame& frame, int row, int column) const;

  TerminalCapabilities caps_;
  std::array<const std::string*, kFilledCount> raw_{};  // the capability of each Filled
  std::array<const std::string*, kFilledCount> one_{};  // its one-step form, if any
  std::array<std::vector<std::optional<std::string>>, kFilledCount> filled_;
  std::array<std::array<std::string, 5>, kFilledCount> repeated_;  // one-step form 1-4 times
  std::vector<std::optional<std::string>> addresses_;              // cup, row by row
  int lines_ = kRows;
  int columns_ = kColumns;
  TerminalFrame shown_;
  bool shownKnown_ = false;  // shown_ is what the terminal shows
  TerminalStyle style_;      // the attributes the terminal writes in now
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorKnown_ = false;
  int cursorShown_ = -1;  // -1: not yet set
};

}  // namespace exam
