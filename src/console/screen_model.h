// The 25 x 80 screen the station draws on: the truth every backend presents
// and every test reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace exam {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';  // CP866
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

struct ScreenModel {
  std::array<std::array<Cell, kColumns>, kRows> cells{};
  int cursorRow = 1;     // 1-25
  int cursorColumn = 1;  // 1-81: 81 means "after the end of the row"
  bool cursorVisible = true;

  Cell& At(int row, int column) { return cells[row - 1][column - 1]; }
  const Cell& At(int row, int column) const { return cells[row - 1][column - 1]; }
};

// Row r (1-25) as UTF-8 text.
std::string RowText(const ScreenModel& screen, int row);
// Columns [from, to] of row r as CP866 bytes.
std::string RowBytes(const ScreenModel& screen, int row, int from = 1, int to = kColumns);

// A readable dump for golden comparisons: the text rows between | edges, the
// foreground and background of every cell as hex digits, and the cursor.
std::string DumpScreen(const ScreenModel& screen);
std::string DumpText(const ScreenModel& screen);
std::string DumpColors(const ScreenModel& screen);

}  // namespace exam
