// Small helpers shared by the toolkit tests: a console on a cyan desk and
// questions about the cells of a screen (more in support/desk_screen.h).
#pragma once

#include <ostream>
#include <string>

#include "console/screen_model.h"
#include "support/desk_screen.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "ui/drawing_settings.h"

namespace exam::fixtures {

// A scripted console whose whole screen is desk (blue on cyan spaces), with
// the default colours set.
struct DeskConsole : ScriptedConsole {
  DrawingSettings settings;
  DeskConsole() { ShowDesk(console, settings); }
};

// The first and last column of the row that differ from cell; {0, 0} if none.
struct Span {
  int from = 0;
  int to = 0;
  bool operator==(const Span&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << span.from << ".." << span.to;
}
inline Span SpanOnRow(const ScreenModel& screen, int row, const Cell& cell) {
  Span span;
  for (int c = 1; c <= kColumns; ++c) {
    if (screen.At(row, c) == cell) continue;
    if (span.from == 0) span.from = c;
    span.to = c;
  }
  return span;
}

// n copies of a UTF-8 text.
inline std::string Repeat(const std::string& utf8, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += utf8;
  return out;
}

inline bool SameCells(const ScreenModel& a, const ScreenModel& b) { return a.cells == b.cells; }

}  // namespace exam::fixtures
