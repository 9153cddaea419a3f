// `lab watch`'s screen as cells, for a terminal of any size from 80 x 25:
// the title and clock, the counts, what needs the supervisor, the seats a
// page at a time, with a class list who has not started, and the keys.
// The terminal is brought to it by writing the cells that changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "admin/lab/watch_view.h"

namespace exam::admin {

inline constexpr int kLeastWatchRows = 25;
inline constexpr int kLeastWatchColumns = 80;

// What a cell means; the terminal gives each its colours.
enum class WatchColor : std::uint8_t {
  Normal,
  Title,    // the title line
  Heading,  // the table's header
  Alarm,    // what needs the supervisor
  Calm,     // nothing does
  Dim,      // a seat without a station
  Help,     // the keys' line
};

struct WatchCell {
  char32_t ch = U' ';
  WatchColor color = WatchColor::Normal;
  bool operator==(const WatchCell&) const = default;
};

struct WatchGrid {
  WatchGrid() = default;
  WatchGrid(int rows, int columns)
      : rows(rows), columns(columns), cells(static_cast<std::size_t>(rows * columns)) {}
  int rows = 0;
  int columns = 0;
  std::vector<WatchCell> cells;  // row after row
  WatchCell& At(int row, int column) {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
  const WatchCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
};

// Writes text from (row, column) on, at most width cells, in color; a text
// that does not fit ends in "…". A character that does not take exactly one
// cell (a wide or a combining one) shows as U+FFFD. Returns the cells used.
int PutText(WatchGrid& grid, int row, int column, int width, std::string_view utf8,
            WatchColor color);

// The frame's words that are not the view's.
struct WatchHeader {
  std::string lab;    // the lab's directory, as named
  std::string clock;  // "12:04:33"
};

// How many seat rows a screen of grid's size shows for the view.
int SeatRowsShown(const WatchView& view, int rows, int columns);

// The first seat of the last page.
int LastPageStart(const WatchView& view, int rows, int columns);

// Draws the view with the seat firstSeat at the top of the table, into a
// grid of the terminal's size (below 80 x 25: a notice that asks for
// more).
void DrawWatch(const WatchView& view, const WatchHeader& header, int firstSeat, WatchGrid& grid);

// The keys the view answers to.
enum class WatchKey { Up, Down, PageUp, PageDown, Home, End, Quit, Resize, Other };

// The first seat shown after a key, on a screen of rows x columns: a row
// or a page up or down, the first or the last page, never past either end.
int ScrolledTo(int firstSeat, WatchKey key, const WatchView& view, int rows, int columns);

// The grid as text rows between | edges, then its colours a letter a cell
// (. normal, T title, H heading, A alarm, C calm, D dim, K keys), for
// golden comparisons.
std::string DumpWatchGrid(const WatchGrid& grid);

}  // namespace exam::admin
