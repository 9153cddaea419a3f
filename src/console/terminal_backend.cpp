#include "console/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "base/cp866.h"
#include "console/ansi_palette.h"
#include "console/effect_pacing.h"
#include "console/reduced_palette.h"
#include "console/screen_writer.h"
#include "console/size_notice.h"
#include "console/terminal_capabilities.h"
#include "console/terminal_problem.h"
#include "console/terminal_signals.h"

// Last, and without its pseudo-function macros (erase, move, clear, ...),
// which would clash with ordinary C++ names. Only terminfo is used (libtinfo)
// and ncurses' attribute bits; the screen is drawn by ScreenWriter.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace exam {
namespace {

// The time between frames of a window effect: the widest, 19 frames, opens
// in about 0.2 s.
constexpr double kEffectPause = 0.010;
// A frame this long after the last one was due begins a new effect.
constexpr double kEffectGap = 0.1;

// 8-colour terminals have 64 colour pairs, of which pair 0 is fixed to the
// terminal's own default colours: black on black has no pair of its own.
// Text in black on black is invisible, so it is drawn as a blank in light
// grey on black; dark grey (bold black) on black is drawn dim light grey.
constexpr bool kEightColorBlackOnBlackAsBlank = true;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

bool IsString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// tputs hands its output to a plain function; this is where it goes.
std::string* gTputsSink = nullptr;

int AppendToSink(int c) {
  gTputsSink->push_back(static_cast<char>(c));
  return c;
}

// A capability string as the terminal gets it, padding applied.
void AppendPadded(std::string& text, const char* value) {
  if (!IsString(value)) return;
  gTputsSink = &text;
  tputs(value, 1, AppendToSink);
  gTputsSink = nullptr;
}

void AppendCapability(std::string& text, const char* name) { AppendPadded(text, tigetstr(name)); }

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Milliseconds for poll until the steady moment `wake`; -1 for no limit.
// Rounded up so that the wait never ends just before it is due.
int TimeoutMs(std::optional<double> wake, double now) {
  if (!wake) return -1;
  const double ms = std::ceil((*wake - now) * 1000.0);
  if (ms <= 0) return 0;
  return ms >= INT_MAX ? INT_MAX : static_cast<int>(ms);
}

bool SameScreen(const ScreenModel& a, const ScreenModel& b) {
  return a.cells == b.cells && a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
         a.cursorVisible == b.cursorVisible;
}

// The last row (1-25) that shows anything but blanks on black; 0 for none.
int LastUsedRow(const ScreenModel& screen) {
  for (int r = kRows; r >= 1; --r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = screen.At(r, c);
      const bool blank = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
      if (!blank || (cell.bg & 7) != 0) return r;
    }
  }
  return 0;
}

}  // namespace

TerminalBackend::TerminalBackend() : pacing_(kEffectPause, kEffectGap) {
  struct stat in {};
  struct stat out {};
  const char* term = std::getenv("TERM");
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error(TerminalProblemText(TerminalProblem::kNotATerminal, term));
  }
  if (fstat(STDIN_FILENO, &in) != 0 || fstat(STDOUT_FILENO, &out) != 0 ||
      in.st_rdev != out.st_rdev) {
    throw std::runtime_error(TerminalProblemText(TerminalProblem::kTwoTerminals, term));
  }
  if (term == nullptr || *term == '\0') {
    throw std::runtime_error(TerminalProblemText(TerminalProblem::kTermNotSet, term));
  }
  const char* tmux = std::getenv("TMUX");
  insideTmux_ = tmux != nullptr && *tmux != '\0';
  // No locale is set: the screen writer encodes UTF-8 itself, whatever the
  // environment says, and a locale's tables would be mapped into every
  // station of a lab.
  if (tcgetattr(inFd_, &shellMode_) != 0) Fail("tcgetattr");
  signals_ = std::make_unique<TerminalSignals>(STDOUT_FILENO, shellMode_);
  StartTerminal();
  try {
    SetUpColors();
    SetRawMode();
    Resize();
  } catch (...) {
    Restore();
    throw;
  }
  // Not the alternate screen: the station's last screen must stay in the
  // terminal when it ends. The window is cleared instead.
  WriteAll(outFd_, writer_->Clear());
  redrawAll_ = false;
}

TerminalBackend::~TerminalBackend() { Restore(); }

void TerminalBackend::StartTerminal() {
  outFd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (outFd_ < 0) Fail("dup");
  int error = 0;
  const bool entry = setupterm(nullptr, outFd_, &error) == OK;
  if (!entry || !IsString(tigetstr("cup"))) {
    if (entry && cur_term) del_curterm(cur_term);
    close(outFd_);
    outFd_ = -1;
    tcsetattr(inFd_, TCSANOW, &shellMode_);
    throw std::runtime_error(TerminalProblemText(
        entry ? TerminalProblem::kCannotMoveCursor : TerminalProblem::kNoTerminfoEntry,
        std::getenv("TERM")));
  }
  terminfoLoaded_ = true;
  writer_ = std::make_unique<ScreenWriter>(CurrentTerminalCapabilities());
  lines_ = std::max(tigetnum("lines"), 1);
  columns_ = std::max(tigetnum("cols"), 1);
}

void TerminalBackend::SetUpColors() {
  colorMode_ = ColorMode::kNone;
  const TerminalCapabilities& caps = writer_->Capabilities();
  // Pair 0 is the terminal's own colours.
  pairColors_.assign(1, {-1, -1});
  if (caps.colors >= 16 && caps.pairs > 16 * 8) {
    colorMode_ = ColorMode::kSixteen;
  } else if (caps.colors >= 8 && caps.pairs >= 8 * 8) {
    colorMode_ = ColorMode::kEight;
  } else {
    return;
  }
  const int colors = colorMode_ == ColorMode::kSixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < colors; ++fg) {
      const Cell cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
      unsigned attributes = 0;
      const int pair = PairOf(cell, attributes);
      if (pair == 0) continue;
      if (pairColors_.size() <= static_cast<std::size_t>(pair)) pairColors_.resize(pair + 1);
      pairColors_[pair] = {ForegroundOnTerminal(cell.fg, colors).color,
                           BackgroundOnTerminal(cell.bg)};
    }
  }
}

int TerminalBackend::PairOf(const Cell& cell, unsigned& attributes) const {
  attributes = A_NORMAL;
  switch (colorMode_) {
    case ColorMode::kSixteen:
      return 1 + (cell.fg & 15) + 16 * (cell.bg & 7);
    case ColorMode::kEight: {
      const EightColorLook look = LookInEightColors(cell.fg, cell.bg);
      if (look.bold) attributes |= A_BOLD;
      return look.fg + 8 * look.bg;
    }
    case ColorMode::kNone: {
      const MonochromeLook look = LookWithoutColor(cell.fg, cell.bg);
      if (look.reverse) attributes |= A_REVERSE;
      if (look.bold) attributes |= A_BOLD;
      return 0;
    }
  }
  return 0;
}

void TerminalBackend::SetRawMode() {
  // Every key reaches the program as a byte: no signals (Ctrl-C, Ctrl-Z,
  // Ctrl-\), no flow control (Ctrl-S, Ctrl-Q), no translation of CR.
  termios mode = shellMode_;
  if (tcgetattr(inFd_, &mode) != 0) return;
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  mode.c_cflag = (mode.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  tcsetattr(inFd_, TCSANOW, &mode);
}

bool TerminalBackend::TooSmall() const { return lines_ < kRows || columns_ < kColumns; }

void TerminalBackend::Present(const ScreenModel& screen) {
  if (presented_ && !redrawAll_ && SameScreen(screen, model_)) return;
  model_ = screen;
  presented_ = true;
  Draw();
}

void TerminalBackend::Draw() {
  if (redrawAll_) {
    writer_->Resize(lines_, columns_);
    redrawAll_ = false;
  }
  if (TooSmall()) {
    DrawNotice();
    return;
  }
  noticeRows_ = 0;
  TerminalFrame& frame = frame_;
  // Only the cells that changed since the last frame are converted again.
  const bool reuse = frameHoldsModel_;
  for (int r = 0; r < kRows; ++r) {
    if (reuse && model_.cells[r] == frameModel_[r]) continue;
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = model_.cells[r][c];
      if (reuse && cell == frameModel_[r][c]) continue;
      unsigned attributes = 0;
      int pair = PairOf(cell, attributes);
      const std::uint8_t ch =
          colorMode_ == ColorMode::kNone ? CharWithoutColor(cell.ch, cell.fg, cell.bg) : cell.ch;
      wchar_t text[2] = {static_cast<wchar_t>(Cp866ToUnicode(ch)), L'\0'};
      if (kEightColorBlackOnBlackAsBlank && colorMode_ == ColorMode::kEight && pair == 0) {
        pair = 7;
        if (attributes & A_BOLD) {
          attributes = (attributes & ~static_cast<unsigned>(A_BOLD)) | A_DIM;
        } else {
          text[0] = L' ';
        }
      }
      frame.cells[r][c] = TerminalCellOf(text[0], attributes, pair);
    }
    frameModel_[r] = model_.cells[r];
  }
  frameHoldsModel_ = true;
  frame.height = kRows;
  frame.width = kColumns;
  // Column 81, after the end of the row, shows the cursor on column 80.
  frame.cursorRow = std::clamp(model_.cursorRow, 1, kRows) - 1;
  frame.cursorColumn = std::clamp(model_.cursorColumn, 1, kColumns) - 1;
  frame.cursorVisible = model_.cursorVisible;
  WriteFrame(frame);
}

TerminalCell TerminalBackend::TerminalCellOf(wchar_t ch, unsigned attributes, int pair) const {
  TerminalCell cell;
  cell.ch = static_cast<char32_t>(ch);
  if (attributes & A_BOLD) cell.style.attributes |= TerminalStyle::kBold;
  if (attributes & A_DIM) cell.style.attributes |= TerminalStyle::kDim;
  if (attributes & A_REVERSE) cell.style.attributes |= TerminalStyle::kReverse;
  if (pair > 0 && static_cast<std::size_t>(pair) < pairColors_.size()) {
    cell.style.fg = pairColors_[pair].first;
    cell.style.bg = pairColors_[pair].second;
  }
  return cell;
}

void TerminalBackend::WriteFrame(const TerminalFrame& frame) {
  std::string bytes;
  writer_->Write(frame, bytes);
  WriteAll(outFd_, bytes);
}

void TerminalBackend::DrawNotice() {
  frameHoldsModel_ = false;
  TerminalFrame& frame = frame_;
  for (auto& cells : frame.cells) cells.fill(TerminalCell{});
  frame.height = std::min(lines_, kRows);
  frame.width = std::min(columns_, kColumns);
  int row = 0;
  for (const std::string& line : SizeNoticeLines(columns_, lines_, insideTmux_)) {
    if (row >= frame.height) break;
    int column = 0;
    std::size_t at = 0;
    while (at < line.size() && row < frame.height) {
      const std::optional<char32_t> ch = DecodeUtf8(line, at);
      if (!ch) continue;
      if (column == frame.width) {
        column = 0;
        if (++row == frame.height) break;
      }
      frame.cells[row][column++].ch = *ch;
    }
    ++row;
  }
  noticeRows_ = std::min(row, lines_);
  frame.cursorVisible = false;
  WriteFrame(frame);
}

std::vector<Key> TerminalBackend::ReadKeys(std::optional<double> deadline) {
  std::vector<Key> keys;
  for (;;) {
    const double now = SteadySeconds();
    decoder_.Expire(now, keys);
    // Keys that arrive while the window is too small to show the screen are
    // thrown away, not kept: the student cannot see what they would do.
    if (TooSmall()) keys.clear();
    if (!keys.empty()) return keys;
    std::optional<double> wake = deadline;
    if (const auto held = decoder_.Deadline()) wake = wake ? std::min(*wake, *held) : *held;
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {signals_->WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, TimeoutMs(wake, now));
    if (ready < 0 && errno != EINTR) throw TerminalStop{SIGHUP};
    if (ready > 0) {
      if (fds[1].revents & POLLIN) {
        // A resize may have thrown away the input that was waiting: poll
        // again rather than read.
        HandleSignals();
        continue;
      }
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput(keys);
      if (TooSmall()) keys.clear();
      if (!keys.empty()) return keys;
    }
    if (deadline && SteadySeconds() >= *deadline) {
      decoder_.Expire(SteadySeconds(), keys);
      if (TooSmall()) keys.clear();
      return keys;
    }
  }
}

void TerminalBackend::ReadInput(std::vector<Key>& keys) {
  char buffer[512];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), SteadySeconds(), keys);
    return;
  }
  // End of input: the terminal is gone.
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) throw TerminalStop{SIGHUP};
}

void TerminalBackend::StopIfAsked() { HandleSignals(); }

void TerminalBackend::HandleSignals() {
  const TerminalSignals::Arrived arrived = signals_->Take();
  if (arrived.stop != 0) throw TerminalStop{arrived.stop};
  if (arrived.resized) {
    Resize();
    if (presented_) Draw();
  }
}

void TerminalBackend::Resize() {
  const bool wasTooSmall = TooSmall();
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    lines_ = size.ws_row;
    columns_ = size.ws_col;
  }
  if (wasTooSmall && !TooSmall()) {
    // Keys typed while the window was small and not read yet go too, and
    // so does the start of a key sequence begun then.
    tcflush(inFd_, TCIFLUSH);
    decoder_ = KeyDecoder{};
  }
  // Terminals rearrange their contents as they change size: the next frame
  // paints everything.
  redrawAll_ = true;
  signals_->ArmFatalRestore(ResetText(true));
}

void TerminalBackend::SleepUntil(double until) {
  for (;;) {
    const double now = SteadySeconds();
    if (now >= until) return;
    pollfd fd{signals_->WakeFd(), POLLIN, 0};
    if (poll(&fd, 1, TimeoutMs(until, now)) > 0) HandleSignals();
  }
}

void TerminalBackend::EffectFrame(const ScreenModel& screen) {
  if (!pacing_.Draw(SteadySeconds())) return;
  Present(screen);
  SleepUntil(pacing_.Due());
}

void TerminalBackend::Bell() { WriteAll(outFd_, writer_->Capabilities().ringBell); }

WallTime TerminalBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  WallTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);  // a leap second reads as :59
  t.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
  return t;
}

double TerminalBackend::SteadySeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string TerminalBackend::ResetText(bool forFatalSignal) const {
  std::string text;
  AppendCapability(text, "sgr0");
  AppendCapability(text, "op");
  AppendCapability(text, "cnorm");
  // The cursor goes to the row below the last one used; when that is past
  // the bottom of the window, a line end scrolls the screen up by one.
  int lastUsed = 0;
  if (forFatalSignal) {
    lastUsed = std::min(lines_, kRows);
  } else if (TooSmall()) {
    lastUsed = noticeRows_;
  } else if (presented_) {
    lastUsed = LastUsedRow(model_);
  }
  const char* cup = tigetstr("cup");
  if (IsString(cup)) {
    const int row = std::min(lastUsed, lines_ - 1);
    AppendPadded(text, tiparm(cup, row, 0));
    if (lastUsed >= lines_) text += "\r\n";
  } else {
    text += "\r\n";
  }
  return text;
}

void TerminalBackend::Restore() {
  if (restored_ || !terminfoLoaded_) return;
  restored_ = true;
  // No rmcup: the alternate screen was never entered, and on xterm rmcup
  // also puts the cursor back where it stood before the program started.
  // Nothing is waiting to go out: every frame is written whole.
  WriteAll(outFd_, ResetText(false));
  tcsetattr(inFd_, TCSADRAIN, &shellMode_);
  signals_.reset();
  del_curterm(cur_term);
  terminfoLoaded_ = false;
  close(outFd_);
  outFd_ = -1;
}

}  // namespace exam
