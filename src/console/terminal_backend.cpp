#include "console/terminal_backend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "console/ansi_palette.h"
#include "console/cp866.h"
#include "console/reduced_palette.h"
#include "console/size_notice.h"
#include "console/terminal_problem.h"
#include "console/terminal_signals.h"

// Last, and without its pseudo-function macros (erase, move, clear, ...),
// which would clash with ordinary C++ names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace exam {
namespace {

// The pause after each frame of a window effect: the widest, 19 frames,
// opens in about 0.2 s.
constexpr double kEffectPause = 0.010;

// 8-colour terminals have 64 colour pairs, of which pair 0 is fixed to the
// terminal's own default colours: black on black has no pair of its own.
// Text in black on black is invisible, so it is drawn as a blank in light
// grey on black; dark grey (bold black) on black is drawn dim light grey.
constexpr bool kEightColorBlackOnBlackAsBlank = true;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Characters go out as UTF-8 whatever locale the program was started in.
void UseUtf8() {
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && std::string_view(nl_langinfo(CODESET)) == "UTF-8") {
      return;
    }
  }
  throw std::runtime_error("no UTF-8 locale (C.UTF-8) on this system");
}

bool IsString(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// What keeps the station from using the terminal TERM names, if anything.
// Asked of terminfo before newterm, which leaves memory behind when it fails.
std::optional<TerminalProblem> TerminfoProblem(const char* term, int fd) {
  int error = 0;
  if (setupterm(term, fd, &error) != OK) return TerminalProblem::kNoTerminfoEntry;
  const bool placesCursor = IsString(tigetstr("cup"));
  del_curterm(cur_term);
  if (!placesCursor) return TerminalProblem::kCannotMoveCursor;
  return std::nullopt;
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

std::string ReadAll(int fd) {
  std::string text;
  char buffer[1024];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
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

TerminalBackend::TerminalBackend() {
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
  UseUtf8();
  if (tcgetattr(inFd_, &shellMode_) != 0) Fail("tcgetattr");
  // Before ncurses starts, so that it installs no handlers of its own.
  signals_ = std::make_unique<TerminalSignals>(STDOUT_FILENO, shellMode_);
  StartCurses();
  try {
    SetUpColors();
    SetRawMode();
    Resize();
  } catch (...) {
    Restore();
    throw;
  }
  // The start-up output has cleared the window already.
  redrawAll_ = false;
}

TerminalBackend::~TerminalBackend() { Restore(); }

void TerminalBackend::StartCurses() {
  outFd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (outFd_ < 0) Fail("dup");
  out_ = fdopen(outFd_, "w");
  if (!out_) Fail("fdopen");
  if (const auto problem = TerminfoProblem(std::getenv("TERM"), outFd_)) {
    std::fclose(out_);
    out_ = nullptr;
    throw std::runtime_error(TerminalProblemText(*problem, std::getenv("TERM")));
  }
  screen_ = newterm(nullptr, out_, stdin);
  if (!screen_ || !IsString(tigetstr("cup"))) {
    const TerminalProblem problem =
        screen_ ? TerminalProblem::kCannotMoveCursor : TerminalProblem::kNoTerminfoEntry;
    if (screen_) delscreen(screen_);
    screen_ = nullptr;
    std::fclose(out_);
    out_ = nullptr;
    tcsetattr(inFd_, TCSANOW, &shellMode_);
    throw std::runtime_error(TerminalProblemText(problem, std::getenv("TERM")));
  }
  // newterm has queued its start-up output, the switch to the alternate
  // screen (smcup) among it. The station does not use the alternate screen:
  // its last screen must stay when it ends. So the start-up output is caught
  // in a pipe and passed on without smcup.
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) Fail("pipe");
  const int saved = fcntl(outFd_, F_DUPFD_CLOEXEC, 3);
  dup2(pipeFds[1], outFd_);
  wrefresh(stdscr);
  dup2(saved, outFd_);
  close(saved);
  close(pipeFds[1]);
  std::string startup = ReadAll(pipeFds[0]);
  close(pipeFds[0]);
  std::string smcup;
  AppendCapability(smcup, "smcup");
  if (!smcup.empty()) {
    const std::size_t at = startup.find(smcup);
    if (at == std::string::npos) {
      // Sent in some other form: drop it all and let the first frame
      // repaint the whole window.
      startup.clear();
      clearok(curscr, TRUE);
    } else {
      startup.erase(at, smcup.size());
    }
  }
  WriteAll(outFd_, startup);
}

void TerminalBackend::SetUpColors() {
  colorMode_ = ColorMode::kNone;
  if (!has_colors() || start_color() != OK) return;
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
    colorMode_ = ColorMode::kSixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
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
      init_pair(static_cast<short>(pair), ForegroundOnTerminal(cell.fg, colors).color,
                BackgroundOnTerminal(cell.bg));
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
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // ncurses would put off drawing while keys wait; the station draws first.
  typeahead(-1);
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

bool TerminalBackend::TooSmall() const { return LINES < kRows || COLS < kColumns; }

void TerminalBackend::Present(const ScreenModel& screen) {
  if (presented_ && !redrawAll_ && SameScreen(screen, model_)) return;
  model_ = screen;
  presented_ = true;
  Draw();
}

void TerminalBackend::Draw() {
  if (redrawAll_) {
    clearok(curscr, TRUE);
    redrawAll_ = false;
  }
  if (TooSmall()) {
    DrawNotice();
    return;
  }
  noticeRows_ = 0;
  std::array<cchar_t, kColumns> row{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = model_.cells[r][c];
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
      setcchar(&row[c], text, attributes, static_cast<short>(pair), nullptr);
    }
    mvwadd_wchnstr(stdscr, r, 0, row.data(), kColumns);
  }
  // Column 81, after the end of the row, shows the cursor on column 80.
  const int cursorRow = std::clamp(model_.cursorRow, 1, kRows);
  const int cursorColumn = std::clamp(model_.cursorColumn, 1, kColumns);
  wmove(stdscr, cursorRow - 1, cursorColumn - 1);
  // Hidden before the frame is drawn and shown after it, so that it never
  // flickers across the screen.
  if (!model_.cursorVisible) ShowCursor(false);
  wnoutrefresh(stdscr);
  doupdate();
  if (model_.cursorVisible) ShowCursor(true);
}

void TerminalBackend::DrawNotice() {
  werase(stdscr);
  int row = 0;
  for (const std::string& line : SizeNoticeLines(COLS, LINES, insideTmux_)) {
    if (row >= LINES) break;
    mvwaddnstr(stdscr, row, 0, line.data(), static_cast<int>(line.size()));
    row = getcury(stdscr) + 1;
  }
  noticeRows_ = std::min(row, LINES);
  ShowCursor(false);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::ShowCursor(bool visible) {
  if (cursorShown_ == static_cast<int>(visible)) return;
  curs_set(visible ? 1 : 0);
  cursorShown_ = visible ? 1 : 0;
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
    resize_term(size.ws_row, size.ws_col);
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
  Present(screen);
  SleepUntil(SteadySeconds() + kEffectPause);
}

void TerminalBackend::Bell() { beep(); }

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
    lastUsed = std::min(LINES, kRows);
  } else if (TooSmall()) {
    lastUsed = noticeRows_;
  } else if (presented_) {
    lastUsed = LastUsedRow(model_);
  }
  const char* cup = tigetstr("cup");
  if (IsString(cup)) {
    const int row = std::min(lastUsed, LINES - 1);
    AppendPadded(text, tiparm(cup, row, 0));
    if (lastUsed >= LINES) text += "\r\n";
  } else {
    text += "\r\n";
  }
  return text;
}

void TerminalBackend::Restore() {
  if (restored_ || !screen_) return;
  restored_ = true;
  // Not endwin: it would send rmcup, the switch back from an alternate
  // screen never entered, which on xterm also puts the cursor back where it
  // stood before the program started. Nothing of ncurses' is waiting to go
  // out: every frame ends in doupdate.
  WriteAll(outFd_, ResetText(false));
  tcsetattr(inFd_, TCSADRAIN, &shellMode_);
  signals_.reset();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(out_);
  out_ = nullptr;
  outFd_ = -1;
}

}  // namespace exam
