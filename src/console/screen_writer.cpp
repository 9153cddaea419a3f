#include "console/screen_writer.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "console/cp866.h"

namespace exam {
namespace {

// Beyond this many repetitions a parameterised move is never longer.
constexpr int kMaxRepeatedMove = 4;

std::string Repeated(const std::string& text, int times) {
  if (text.empty() || times > kMaxRepeatedMove) return {};
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The ways of moving by `delta` along one axis: nothing, the parameterised
// move, the one-step move repeated. Empty capabilities give no option.
void AddRelative(std::vector<std::string>& options, int delta, const std::string& forward,
                 const std::string& forward1, const std::string& backward,
                 const std::string& backward1) {
  if (delta == 0) {
    options.emplace_back();
    return;
  }
  const int n = delta > 0 ? delta : -delta;
  const std::string& many = delta > 0 ? forward : backward;
  const std::string& one = delta > 0 ? forward1 : backward1;
  if (std::string m = Parameterised(many, n); !m.empty()) options.push_back(std::move(m));
  if (std::string r = Repeated(one, n); !r.empty()) options.push_back(std::move(r));
}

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

ScreenWriter::ScreenWriter(TerminalCapabilities capabilities) : caps_(std::move(capabilities)) {}

void ScreenWriter::Resize(int lines, int columns) {
  lines_ = lines;
  columns_ = columns;
  shownKnown_ = false;
  cursorKnown_ = false;
}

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
  if (!frame.cursorVisible && cursorShown_ != 0) {
    out += caps_.hideCursor;
    cursorShown_ = 0;
  }
  for (int r = 0; r < frame.height; ++r) {
    const auto& want = frame.cells[r];
    auto& have = shown_.cells[r];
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
            out += Parameterised(caps_.eraseChars, run);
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
          rewrite = want[k].style == style_ ? rewrite + EncodeUtf8(want[k].ch).size() : SIZE_MAX;
        }
        if (rewrite > Move(r, next).size()) break;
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

int ScreenWriter::ErasableRun(const TerminalFrame& frame, int row, int column) const {
  const TerminalCell& cell = frame.cells[row][column];
  // Erased cells take the current background, never the attributes.
  if (cell.ch != U' ' || cell.style.attributes != 0 || caps_.eraseChars.empty()) return 0;
  if (!caps_.eraseWithBackground && cell.style.bg != -1) return 0;
  int end = column;
  while (end < frame.width && frame.cells[row][end] == cell && shown_.cells[row][end] != cell) {
    ++end;
  }
  const int run = end - column;
  const std::size_t erase = Parameterised(caps_.eraseChars, run).size();
  if (static_cast<std::size_t>(run) <= erase) return 0;
  // The cursor stays where the erasing began: what follows needs a move.
  if (ChangedAfter(frame, row, end) &&
      static_cast<std::size_t>(run) <= erase + Parameterised(caps_.right, run).size()) {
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
  out += Move(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorKnown_ = true;
}

std::string ScreenWriter::Move(int row, int column) const {
  std::string best = Parameterised(caps_.cursorAddress, row, column);
  if (!cursorKnown_) return best;
  std::vector<std::string> vertical;
  AddRelative(vertical, row - cursorRow_, caps_.down, caps_.down1, caps_.up, caps_.up1);
  if (row != cursorRow_) {
    if (std::string v = Parameterised(caps_.rowAddress, row); !v.empty()) vertical.push_back(v);
  }
  std::vector<std::string> horizontal;
  AddRelative(horizontal, column - cursorColumn_, caps_.right, caps_.right1, caps_.left,
              caps_.left1);
  if (column != cursorColumn_) {
    if (std::string h = Parameterised(caps_.columnAddress, column); !h.empty()) {
      horizontal.push_back(h);
    }
    if (!caps_.carriageReturn.empty()) {
      std::vector<std::string> fromStart;
      AddRelative(fromStart, column, caps_.right, caps_.right1, caps_.left, caps_.left1);
      for (const std::string& h : fromStart) horizontal.push_back(caps_.carriageReturn + h);
    }
  }
  for (const std::string& v : vertical) {
    for (const std::string& h : horizontal) {
      if (v.size() + h.size() < best.size()) best = v + h;
    }
  }
  return best;
}

void ScreenWriter::SetStyle(const TerminalStyle& style, std::string& out) {
  if (style == style_) return;
  // Attributes can only be switched off all together, colours with them.
  const bool reset = (style_.attributes & ~style.attributes) != 0;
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
    if (reset) out += caps_.resetAttributes;
    if (added & TerminalStyle::kBold) out += caps_.bold;
    if (added & TerminalStyle::kDim) out += caps_.dim;
    if (added & TerminalStyle::kReverse) out += caps_.reverse;
    if ((style.fg < 0 && from.fg >= 0) || (style.bg < 0 && from.bg >= 0)) {
      out += caps_.defaultColors;
      from.fg = -1;
      from.bg = -1;
    }
    if (style.fg != from.fg) out += Parameterised(caps_.foreground, style.fg);
    if (style.bg != from.bg) out += Parameterised(caps_.background, style.bg);
  }
  style_ = style;
}

}  // namespace exam
