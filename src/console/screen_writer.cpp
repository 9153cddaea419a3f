/*
 * Brings a terminal from what it shows to a wanted frame with few bytes. Write compares the frame
 * with shown_, its record of the terminal's cells, and sends the differences through MoveTo,
 * SetStyle, Put or an erase. Each of these compares against the remembered cursor and style and
 * updates them, so the bytes must reach the terminal completely and in order. Move picks the
 * shortest cursor movement from sequences that Fill, Address and Repeated keep ready. After Resize
 * nothing shown is trusted, and the next Write starts with Clear.
 */
#include "console/screen_writer.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "base/cp866.h"

namespace exam {
namespace {

// The ways along one axis at most: horizontally the move, its repeated
// one-step form, the address, and the first two after a carriage return.
constexpr int kMaxWays = 5;
// Beyond this many repetitions a parameterised move is never longer.
constexpr int kMaxRepeatedMove = 4;
// Numbers kept filled in from the start; more are added when needed.
constexpr int kMaxKeptNumber = kColumns + 1;

// Lets the functions that return a reference answer "no such sequence"; Move's Axis::Add discards
// empty strings.
const std::string kNothing;

// Adds one colour to an SGR parameter list. With bases 30 and 90, a negative colour gives 39 (the
// default), 4 gives 34, 12 gives 94 and 200 gives 38;5;200.
void AppendSgrColor(std::string& params, int color, int base, int brightBase) {
  if (!params.empty()) params += ';';
  if (color < 0) {
    params += std::to_string(base + 9);
  } else if (color < 8) {
    params += std::to_string(base + color);
  } else if (color < 16) {
    params += std::to_string(brightBase + color - 8);
  } else {
    params += std::to_string(base + 8) + ";5;" + std::to_string(color);
  }
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalCapabilities capabilities) : caps_(std::move(capabilities)) {
  // Both tables are indexed by Filled, so their order must match its values. They point into this
  // object's own caps_.
  raw_ = {&caps_.right,      &caps_.left,          &caps_.up,
          &caps_.down,       &caps_.columnAddress, &caps_.rowAddress,
          &caps_.eraseChars, &caps_.foreground,    &caps_.background};
  one_ = {&caps_.right1, &caps_.left1, &caps_.up1, &caps_.down1, nullptr,
          nullptr,       nullptr,      nullptr,    nullptr};
  for (int f = 0; f < kFilledCount; ++f) {
    // Move holds pointers to several of these strings at once, and growing a vector would
    // invalidate them. The slots 0 to 80 cover every distance and address within a frame, so no
    // growth happens during a move.
    filled_[f].resize(kMaxKeptNumber);
    if (!one_[f] || one_[f]->empty()) continue;
    for (int n = 1; n <= kMaxRepeatedMove; ++n) repeated_[f][n] = repeated_[f][n - 1] + *one_[f];
  }
}

// Builds each sequence on first use and keeps it. The reference lasts only until a larger number
// makes the vector grow, which a colour number above 80 can do.
const std::string& ScreenWriter::Fill(Filled which, int n) {
  if (raw_[which]->empty() || n < 0) return kNothing;
  std::vector<std::optional<std::string>>& kept = filled_[which];
  if (static_cast<std::size_t>(n) >= kept.size()) kept.resize(static_cast<std::size_t>(n) + 1);
  if (!kept[n]) kept[n] = Parameterised(*raw_[which], n);
  return *kept[n];
}

// Frames are at most kRows x kColumns: every address lies within.
const std::string& ScreenWriter::Address(int row, int column) {
  // All 2000 slots are made at once, so references handed out stay valid. Row and column count
  // from 0: row 1, column 2 is slot 82.
  if (addresses_.empty()) addresses_.resize(kRows * kColumns);
  std::optional<std::string>& kept = addresses_[static_cast<std::size_t>(row * kColumns + column)];
  if (!kept) kept = Parameterised(caps_.cursorAddress, row, column);
  return *kept;
}

const std::string& ScreenWriter::Repeated(Filled which, int n) {
  if (n < 1 || n > kMaxRepeatedMove) return kNothing;
  return repeated_[which][n];
}

// Sends nothing; forgetting the shown cells is what makes the next Write clear the screen.
void ScreenWriter::Resize(int lines, int columns) {
  lines_ = lines;
  columns_ = columns;
  shownKnown_ = false;
  cursorKnown_ = false;
}

// Returns the bytes and already records their effect, so the caller must send them. Attributes and
// colours are reset before the erasing, because a terminal may fill erased cells with the current
// background, while shown_ is set to default cells. Setting the scroll region can move the cursor,
// so the clear, which homes it, comes last.
std::string ScreenWriter::Clear() {
  std::string out = caps_.resetAttributes + caps_.defaultColors;
  out += Parameterised(caps_.scrollRegion, 0, lines_ - 1);
  out += caps_.clear;
  style_ = TerminalStyle{};
  for (auto& row : shown_.cells) row.fill(TerminalCell{});
  shown_.height = std::min(lines_, kRows);
  shown_.width = std::min(columns_, kColumns);
  shownKnown_ = true;
  cursorRow_ = 0;
  cursorColumn_ = 0;
  cursorKnown_ = !caps_.clear.empty();
  return out;
}

void ScreenWriter::Write(const TerminalFrame& frame, std::string& out) {
  if (!shownKnown_ || frame.height != shown_.height || frame.width != shown_.width) {
    out += Clear();
  }
  // Hidden before any drawing and shown again only at its final place, so the cursor is not seen
  // jumping about.
  if (!frame.cursorVisible && cursorShown_ != 0) {
    out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  for (int r = 0; r < frame.height; ++r) {
    const auto& want = frame.cells[r];
    auto& have = shown_.cells[r];
    if (want == have) continue;
    int c = 0;
    while (c < frame.width) {
      if (want[c] == have[c]) {
        ++c;
        continue;
      }
      MoveTo(r, c, out);
      while (c < frame.width) {
        if (want[c] != have[c]) {
          if (const int run = ErasableRun(frame, r, c); run > 0) {
            SetStyle(want[c].style, out);
            out += Fill(kErase, run);
            std::fill_n(have.begin() + c, run, want[c]);
            c += run;
            break;  // the cursor stayed at the start of the run
          }
          Put(want[c], out);
          have[c] = want[c];
          ++c;
          continue;
        }
        // Unchanged cells before the next changed one: written again when
        // that is shorter than moving over them.
        int next = c;
        while (next < frame.width && want[next] == have[next]) ++next;
        if (next == frame.width || !cursorKnown_) break;
        std::size_t rewrite = 0;
        for (int k = c; k < next && rewrite != SIZE_MAX; ++k) {
          // SIZE_MAX marks rewriting as ruled out: a cell in another style would need style
          // changes on top of its character.
          rewrite = want[k].style == style_ ? rewrite + EncodeUtf8(want[k].ch).size() : SIZE_MAX;
        }
        // Leaving the inner loop lets the outer one skip the unchanged cells and move. On equal
        // length the cells are rewritten.
        if (rewrite > Move(r, next).size) break;
        for (; c < next; ++c) Put(want[c], out);
      }
    }
  }
  if (frame.cursorVisible) {
    MoveTo(frame.cursorRow, frame.cursorColumn, out);
    if (cursorShown_ != 1) {
      out += caps_.showCursor;
      cursorShown_ = 1;
    }
  }
}

// Returns how many cells from column on are worth erasing instead of writing as spaces, or 0. If
// the erase and the move right take 5 bytes each, a run of 10 is erased only when nothing after it
// in the row changed; a run of 11 is erased either way.
int ScreenWriter::ErasableRun(const TerminalFrame& frame, int row, int column) {
  const TerminalCell& cell = frame.cells[row][column];
  // Erased cells take the current background, never the attributes.
  if (cell.ch != U' ' || cell.style.attributes != 0 || caps_.eraseChars.empty()) return 0;
  // Without background erase the cells get the default background, so only that one can be
  // produced this way.
  if (!caps_.eraseWithBackground && cell.style.bg != -1) return 0;
  int end = column;
  while (end < frame.width && frame.cells[row][end] == cell && shown_.cells[row][end] != cell) {
    ++end;
  }
  const int run = end - column;
  const std::size_t erase = Fill(kErase, run).size();
  if (static_cast<std::size_t>(run) <= erase) return 0;
  // The cursor stays where the erasing began: what follows needs a move.
  if (ChangedAfter(frame, row, end) &&
      static_cast<std::size_t>(run) <= erase + Fill(kRight, run).size()) {
    return 0;
  }
  return run;
}

bool ScreenWriter::ChangedAfter(const TerminalFrame& frame, int row, int column) const {
  for (int c = column; c < frame.width; ++c) {
    if (frame.cells[row][c] != shown_.cells[row][c]) return true;
  }
  return false;
}

// The cursor must already stand at the cell's place, since the character goes wherever the cursor
// is.
void ScreenWriter::Put(const TerminalCell& cell, std::string& out) {
  // Without late wrapping, a character in the bottom-right corner would
  // scroll the window: that one cell is left as it is.
  const bool lastColumn = cursorColumn_ == columns_ - 1;
  if (lastColumn && cursorRow_ == lines_ - 1 && caps_.autoMargins && !caps_.lateWrap) {
    return;
  }
  SetStyle(cell.style, out);
  out += EncodeUtf8(cell.ch);
  // After the last column terminals differ in where the cursor stands.
  if (lastColumn) {
    cursorKnown_ = false;
  } else {
    ++cursorColumn_;
  }
}

void ScreenWriter::MoveTo(int row, int column, std::string& out) {
  if (cursorKnown_ && row == cursorRow_ && column == cursorColumn_) return;
  const Way way = Move(row, column);
  for (const std::string* piece : way.piece) {
    if (piece) out += *piece;
  }
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorKnown_ = true;
}

// Starts from the absolute address, which works even when the cursor is unknown, and replaces it
// only by something strictly shorter. From column 10 to 12 in row 5 on an ANSI terminal, the
// address ESC[6;13H takes 8 bytes counting ESC as one, two single steps take 6 and ESC[2C takes 4,
// so the last wins.
ScreenWriter::Way ScreenWriter::Move(int row, int column) {
  Way best;
  best.piece[0] = &Address(row, column);
  best.size = best.piece[0]->size();
  if (!cursorKnown_) return best;
  // Up to three ways along each axis; an empty string is no way, except
  // for not moving at all.
  struct Axis {
    const std::string* first[kMaxWays] = {};
    const std::string* second[kMaxWays] = {};
    int count = 0;
    void Add(const std::string* a, const std::string* b = nullptr) {
      // An empty string means the terminal lacks that sequence. Kept as a way, it would win with
      // size 0 and the cursor would not move.
      if (a->empty() || (b && b->empty()) || count == kMaxWays) return;
      first[count] = a;
      second[count] = b;
      ++count;
    }
    std::size_t Size(int i) const { return first[i]->size() + (second[i] ? second[i]->size() : 0); }
  };
  auto relative = [this](Axis& axis, int delta, Filled forward, Filled backward,
                         const std::string* before) {
    const Filled way = delta > 0 ? forward : backward;
    const int n = delta > 0 ? delta : -delta;
    const std::string& many = Fill(way, n);
    const std::string& one = Repeated(way, n);
    if (before) {
      axis.Add(before, &many);
      axis.Add(before, &one);
    } else {
      axis.Add(&many);
      axis.Add(&one);
    }
  };
  Axis vertical;
  Axis horizontal;
  const int down = row - cursorRow_;
  const int right = column - cursorColumn_;
  if (down != 0) {
    relative(vertical, down, kDown, kUp, nullptr);
    vertical.Add(&Fill(kRowAddress, row));
  }
  if (right != 0) {
    relative(horizontal, right, kRight, kLeft, nullptr);
    horizontal.Add(&Fill(kColumnAddress, column));
    if (column == 0) {
      horizontal.Add(&caps_.carriageReturn);
    } else {
      // A carriage return leads to column 0, so the distance from there is the column itself.
      relative(horizontal, column, kRight, kLeft, &caps_.carriageReturn);
    }
  }
  // An axis without movement counts as one way of size 0. An axis that must move but has no way
  // gives no combinations, and the absolute address stays.
  const int verticalWays = down == 0 ? 1 : vertical.count;
  const int horizontalWays = right == 0 ? 1 : horizontal.count;
  for (int v = 0; v < verticalWays; ++v) {
    for (int h = 0; h < horizontalWays; ++h) {
      const std::size_t size =
          (down == 0 ? 0 : vertical.Size(v)) + (right == 0 ? 0 : horizontal.Size(h));
      if (size >= best.size) continue;
      best = Way{};
      best.size = size;
      if (down != 0) best.piece[0] = vertical.first[v];
      if (right != 0) {
        best.piece[1] = horizontal.first[h];
        best.piece[2] = horizontal.second[h];
      }
    }
  }
  return best;
}

void ScreenWriter::SetStyle(const TerminalStyle& style, std::string& out) {
  // Also keeps an empty parameter list from being sent, which a terminal would take as a full
  // reset.
  if (style == style_) return;
  // Attributes can only be switched off all together, colours with them.
  const bool reset = (style_.attributes & ~style.attributes) != 0;
  // After a reset the comparison starts from the default style, so attributes and colours still
  // wanted are sent again: bold with colour 4 to plain with colour 4 gives "0;34".
  TerminalStyle from = reset ? TerminalStyle{} : style_;
  const std::uint8_t added = style.attributes & ~from.attributes;
  if (caps_.ansiAttributes) {
    std::string params = reset ? "0" : "";
    auto attribute = [&](std::uint8_t bit, const char* code) {
      if (!(added & bit)) return;
      if (!params.empty()) params += ';';
      params += code;
    };
    attribute(TerminalStyle::kBold, "1");
    attribute(TerminalStyle::kDim, "2");
    attribute(TerminalStyle::kReverse, "7");
    if (style.fg != from.fg) AppendSgrColor(params, style.fg, 30, 90);
    if (style.bg != from.bg) AppendSgrColor(params, style.bg, 40, 100);
    out += "\x1b[" + params + "m";
  } else {
    // The reset goes first, as it would undo anything sent before it.
    if (reset) out += caps_.resetAttributes;
    if (added & TerminalStyle::kBold) out += caps_.bold;
    if (added & TerminalStyle::kDim) out += caps_.dim;
    if (added & TerminalStyle::kReverse) out += caps_.reverse;
    // The sequence restores both colours at once. Going from 3 on 4 to default on 4, the
    // background is marked as default too, so that 4 is sent again below.
    if ((style.fg < 0 && from.fg >= 0) || (style.bg < 0 && from.bg >= 0)) {
      out += caps_.defaultColors;
      from.fg = -1;
      from.bg = -1;
    }
    if (style.fg != from.fg) out += Fill(kForeground, style.fg);
    if (style.bg != from.bg) out += Fill(kBackground, style.bg);
  }
  style_ = style;
}

}  // namespace exam
