/*
 * Lays a WatchView out as a grid of coloured cells and works out how far it scrolls, without
 * touching a terminal or keeping state between calls. Text is turned into one character per cell
 * before it is measured or written, so widths and drawing agree. DrawWatch stacks its blocks from
 * top to bottom, and SeatRowsShown counts the same blocks to find the rows left for seats.
 * LastPageStart and ScrolledTo build on that count, so a change to the layout has to be made in
 * both places.
 */
#include "admin/lab/watch_screen.h"

#include <algorithm>
#include <array>

#include "admin/core/translation.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

constexpr char32_t kEllipsis = U'…';
constexpr char32_t kUnshowable = U'\uFFFD';

// Characters that take no cell or two: combining marks, zero-width ones,
// and the wide ranges of East Asian scripts and emoji.
constexpr std::array<std::pair<char32_t, char32_t>, 16> kNotOneCell{{
    {0x0300, 0x036F},
    {0x0483, 0x0489},
    {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},
    {0x200B, 0x200F},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
    {0x1100, 0x115F},
    {0x2E80, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F000, 0x3FFFD},
}};

char32_t OneCell(char32_t ch) {
  // Control characters are replaced too, so an escape (0x1B) in a typed name becomes a visible
  // mark and not part of a terminal sequence.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return kUnshowable;
  for (const auto& [from, to] : kNotOneCell) {
    if (ch >= from && ch <= to) return kUnshowable;
  }
  return ch;
}

// Gives one entry for each cell, so the size of the result is the text's width on the screen. The
// loop ends only because DecodeUtf8 moves pos on, which it must do for malformed bytes as well.
std::vector<char32_t> Characters(std::string_view utf8) {
  std::vector<char32_t> out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto ch = DecodeUtf8(utf8, pos);
    out.push_back(ch ? OneCell(*ch) : kUnshowable);
  }
  return out;
}

// Colours the row to its right edge, beyond any text. The row is not checked here and must lie in
// the grid.
void FillRow(WatchGrid& grid, int row, WatchColor color) {
  for (int c = 0; c < grid.columns; ++c) grid.At(row, c) = WatchCell{U' ', color};
}

// Text at the right end of a row, over what is there.
void PutRight(WatchGrid& grid, int row, std::string_view utf8, WatchColor color) {
  const int width = static_cast<int>(Characters(utf8).size());
  // Leaves one cell free at the edge: an 8-character clock on 80 columns takes cells 71 to 78. A
  // text wider than the row starts at 0 and is cut by PutText.
  const int column = std::max(0, grid.columns - width - 1);
  PutText(grid, row, column, grid.columns - column, utf8, color);
}

struct Columns {
  int seat, state, student, group, test, since;
};

// The table's columns across the width: what grows beyond 80 goes to the
// seat, the state and the student.
Columns ColumnsOf(int width) {
  // These add up to 75, and the five one-cell gaps make 80.
  Columns c{12, 30, 14, 8, 4, 7};
  const int extra = std::max(0, width - kLeastWatchColumns);
  c.seat += extra / 4;
  c.student += extra / 4;
  // Takes what the division leaves over, so the widths always fill the row: at 100 columns the
  // seat gets 17, the student 19 and the state 40.
  c.state += extra - 2 * (extra / 4);
  return c;
}

constexpr int kHelpRows = 1;
constexpr int kRosterRows = 2;

int AlarmRows(const WatchView& view, int rows) {
  // A third of the rows beyond 8, and at least 3: a 25-row screen allows 5. The lower bound of 1
  // below keeps a row for the message that nothing needs attention.
  const int most = std::max(3, (rows - 8) / 3);
  return std::clamp(static_cast<int>(view.alarms.size()), 1, most);
}

int RosterRows(const WatchView& view) { return view.roster ? kRosterRows : 0; }

// The counts on one row, or on two when one cannot hold them, broken after
// a count.
std::vector<std::string> CountsLines(const WatchView& view, int columns) {
  const std::string text = CountsText(view);
  const auto chars = Characters(text);
  if (static_cast<int>(chars.size()) <= columns) return {text};
  // The byte where the cells run out.
  std::size_t cut = 0;
  for (int i = 0; i < columns && cut < text.size(); ++i) {
    // Each pass steps over one whole character, the lead byte here and its continuation bytes
    // next, so cut never falls inside one.
    ++cut;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  }
  const std::size_t comma = text.rfind(", ", cut);
  if (comma == std::string::npos) return {text};
  // The comma stays on the first line and the blank after it is dropped. The rest stays on the
  // second line whatever its length, so there are never more than two.
  return {text.substr(0, comma + 1), text.substr(comma + 2)};
}

void DrawRow(const WatchRow& row, const Columns& c, int y, WatchGrid& grid) {
  const bool dim = row.activity == SeatActivity::NoStation || row.stationEnded;
  const WatchColor base = dim ? WatchColor::Dim : WatchColor::Normal;
  // Only the state's cell turns to the alarm colour; the rest of the row keeps its base colour,
  // even when dimmed.
  const WatchColor state =
      row.needsSupervisor || row.activity == SeatActivity::Damaged ? WatchColor::Alarm : base;
  FillRow(grid, y, base);
  int x = 0;
  PutText(grid, y, x, c.seat, row.seat, base);
  x += c.seat + 1;
  PutText(grid, y, x, c.state, ActivityText(row), state);
  x += c.state + 1;
  PutText(grid, y, x, c.student, row.surname, base);
  x += c.student + 1;
  PutText(grid, y, x, c.group, row.group, base);
  x += c.group + 1;
  const std::string test = row.test > 0 ? std::to_string(row.test) : "";
  // Starts further right the shorter the number is: "12" in 4 cells begins 2 cells in. The byte
  // count serves as the width because digits take one byte each.
  PutText(grid, y, x + c.test - static_cast<int>(test.size()), c.test, test, base);
  x += c.test + 1;
  const std::string since = SinceText(row.since);
  PutText(grid, y, x + c.since - static_cast<int>(since.size()), c.since, since, base);
}

// The students not started, as many as two rows hold.
void DrawNotStarted(const WatchView& view, int y, WatchGrid& grid) {
  FillRow(grid, y, WatchColor::Normal);
  FillRow(grid, y + 1, WatchColor::Normal);
  if (view.notStarted.empty()) {
    PutText(grid, y, 0, grid.columns, Tr("Everyone on the class list has started."),
            WatchColor::Calm);
    return;
  }
  std::vector<std::string> lines(kRosterRows);
  lines[0] = Fill(Tr("Not started ({1}):"), {std::to_string(view.notStarted.size())});
  std::size_t line = 0;
  for (std::size_t i = 0; i < view.notStarted.size(); ++i) {
    // The comma belongs to the name before it, so a line breaks after a comma and never starts
    // with one.
    const std::string piece =
        " " + view.notStarted[i] + (i + 1 < view.notStarted.size() ? "," : "");
    const std::size_t width = Characters(lines[line]).size() + Characters(piece).size();
    // With 78 of 80 cells used, " Ann," would make 83, so it opens the second line without its
    // leading blank. The last line has nowhere to pass names on to: it keeps growing, and PutText
    // ends it in an ellipsis.
    if (width > static_cast<std::size_t>(grid.columns) && line + 1 < lines.size()) {
      ++line;
      lines[line] = piece.substr(1);
      continue;
    }
    lines[line] += piece;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    PutText(grid, y + static_cast<int>(k), 0, grid.columns, lines[k], WatchColor::Normal);
  }
}

}  // namespace

int PutText(WatchGrid& grid, int row, int column, int width, std::string_view utf8,
            WatchColor color) {
  if (row < 0 || row >= grid.rows || column < 0) return 0;
  // Limited to the right edge, so callers may pass the whole grid's width from any column. A
  // column beyond the edge leaves nothing and returns 0.
  width = std::min(width, grid.columns - column);
  if (width <= 0) return 0;
  const auto chars = Characters(utf8);
  const int n = static_cast<int>(chars.size());
  const int shown = std::min(n, width);
  for (int i = 0; i < shown; ++i) grid.At(row, column + i) = WatchCell{chars[i], color};
  // Overwrites the last cell just written: "abcdef" in 4 cells shows "abc…".
  if (n > width) grid.At(row, column + width - 1) = WatchCell{kEllipsis, color};
  return shown;
}

int SeatRowsShown(const WatchView& view, int rows, int columns) {
  const int counts = static_cast<int>(CountsLines(view, columns).size());
  // Title, counts, alarms, table heading, class list and keys, as DrawWatch places them. With 25
  // rows, one counts line, no alarms and no class list, 5 are fixed and 20 are left for seats.
  const int fixed = 1 + counts + AlarmRows(view, rows) + 1 + RosterRows(view) + kHelpRows;
  // At least 1, so that a page key still moves on a screen too small for the layout.
  return std::max(1, rows - fixed);
}

int LastPageStart(const WatchView& view, int rows, int columns) {
  return std::max(0, static_cast<int>(view.rows.size()) - SeatRowsShown(view, rows, columns));
}

void DrawWatch(const WatchView& view, const WatchHeader& header, int firstSeat, WatchGrid& grid) {
  // The caller uses the same grid again for the next draw, so text from the last one would
  // otherwise remain.
  for (WatchCell& cell : grid.cells) cell = WatchCell{};
  // Returning early here lets the layout below count on its least size; FillRow and the row sums
  // do not check it.
  if (grid.rows < kLeastWatchRows || grid.columns < kLeastWatchColumns) {
    // Two short lines, so that even a very narrow window shows them.
    const std::string lines[] = {
        Tr("Make the window at least 80 x 25"),
        Fill(Tr("(it is {1} x {2})"), {std::to_string(grid.columns), std::to_string(grid.rows)})};
    for (int i = 0; i < 2; ++i) {
      const int width = static_cast<int>(Characters(lines[i]).size());
      // PutText ignores a row outside the grid, so a one-row window shows just the first line.
      PutText(grid, grid.rows / 2 + i, std::max(0, (grid.columns - width) / 2), grid.columns,
              lines[i], WatchColor::Normal);
    }
    return;
  }
  int y = 0;
  FillRow(grid, y, WatchColor::Title);
  // Ends at column 68 on 80 columns, short of the clock that starts at 71.
  PutText(grid, y, 1, grid.columns - 12, Fill(Tr("examctl lab watch: {1}"), {header.lab}),
          WatchColor::Title);
  PutRight(grid, y, header.clock, WatchColor::Title);
  ++y;
  for (const std::string& line : CountsLines(view, grid.columns)) {
    PutText(grid, y++, 0, grid.columns, line, WatchColor::Normal);
  }

  const int alarmRows = AlarmRows(view, grid.rows);
  if (view.alarms.empty()) {
    PutText(grid, y, 0, grid.columns, Tr("Nothing needs the supervisor."), WatchColor::Calm);
  } else {
    const int total = static_cast<int>(view.alarms.size());
    // When the alarms do not fit, the last row is given up to the count of the others: 9 alarms in
    // 5 rows list 4 and say 5 more.
    const int listed = total > alarmRows ? alarmRows - 1 : total;
    for (int i = 0; i < listed; ++i) {
      FillRow(grid, y + i, WatchColor::Alarm);
      PutText(grid, y + i, 0, grid.columns, "! " + view.alarms[static_cast<std::size_t>(i)].text,
              WatchColor::Alarm);
    }
    if (listed < total) {
      FillRow(grid, y + listed, WatchColor::Alarm);
      PutText(grid, y + listed, 0, grid.columns,
              Fill(TrN("! ... and {1} more (lab watch --once lists every one)",
                       "! ... and {1} more (lab watch --once lists every one)",
                       static_cast<unsigned long>(total - listed)),
                   {std::to_string(total - listed)}),
              WatchColor::Alarm);
    }
  }
  y += alarmRows;

  const Columns c = ColumnsOf(grid.columns);
  FillRow(grid, y, WatchColor::Heading);
  int x = 0;
  // Steps x by width + 1 exactly as DrawRow does, which keeps the titles above their cells.
  for (const auto& [title, width] :
       {std::pair{Tr("Seat"), c.seat}, std::pair{Tr("State"), c.state},
        std::pair{Tr("Student"), c.student}, std::pair{Tr("Group"), c.group}}) {
    PutText(grid, y, x, width, title, WatchColor::Heading);
    x += width + 1;
  }
  for (const auto& [title, width] :
       {std::pair{Tr("Test"), c.test}, std::pair{Tr("Since"), c.since}}) {
    // Measured in cells, as a translated title may have more bytes than characters.
    const int w = static_cast<int>(Characters(title).size());
    PutText(grid, y, x + std::max(0, width - w), width, title, WatchColor::Heading);
    x += width + 1;
  }
  ++y;

  const int shown = SeatRowsShown(view, grid.rows, grid.columns);
  const int total = static_cast<int>(view.rows.size());
  // A start beyond the last page shows that page, not blank rows.
  const int first = std::clamp(firstSeat, 0, std::max(0, total - shown));
  for (int i = 0; i < shown && first + i < total; ++i) {
    DrawRow(view.rows[static_cast<std::size_t>(first + i)], c, y + i, grid);
  }
  // Moves on by the rows reserved, not those drawn, so the class list and the keys stay at the
  // bottom with few seats.
  y += shown;
  if (view.roster) {
    DrawNotStarted(view, y, grid);
    y += kRosterRows;
  }

  FillRow(grid, y, WatchColor::Help);
  PutText(grid, y, 1, grid.columns - 1, Tr("Up Down PgUp PgDn: scroll   q: quit"),
          WatchColor::Help);
  if (total > 0) {
    PutRight(grid, y,
             Fill(Tr("seats {1}-{2} of {3}"),
                  {std::to_string(first + 1), std::to_string(std::min(total, first + shown)),
                   std::to_string(total)}),
             WatchColor::Help);
  }
}

int ScrolledTo(int firstSeat, WatchKey key, const WatchView& view, int rows, int columns) {
  const int page = SeatRowsShown(view, rows, columns);
  const int last = LastPageStart(view, rows, columns);
  // Clamped before the key is applied, so that the move starts from a position that exists: with a
  // last start of 20, an old 30 and Up give 19.
  int first = std::clamp(firstSeat, 0, last);
  switch (key) {
    case WatchKey::Up:
      --first;
      break;
    case WatchKey::Down:
      ++first;
      break;
    case WatchKey::PageUp:
      first -= page;
      break;
    case WatchKey::PageDown:
      first += page;
      break;
    case WatchKey::Home:
      first = 0;
      break;
    case WatchKey::End:
      first = last;
      break;
    default:
      break;
  }
  // Catches steps past either end: PageUp by 20 from 5 gives -15, which becomes 0.
  return std::clamp(first, 0, last);
}

std::string DumpWatchGrid(const WatchGrid& grid) {
  std::string out;
  for (int r = 0; r < grid.rows; ++r) {
    out += '|';
    for (int c = 0; c < grid.columns; ++c) out += EncodeUtf8(grid.At(r, c).ch);
    out += "|\n";
  }
  out += '\n';
  // Indexed by the value of WatchColor, so the letters must keep the enum's order, and a new
  // colour needs its letter at the same place.
  constexpr std::string_view kLetters = ".THACDK";
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      out += kLetters[static_cast<std::size_t>(grid.At(r, c).color)];
    }
    out += '\n';
  }
  return out;
}

}  // namespace exam::admin
