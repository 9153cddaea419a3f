#include "admin/lab/watch_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string_view>

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace exam::admin {
namespace {

// A lone Esc is Esc after this long, not the start of a key's sequence.
constexpr int kEscDelayMs = 25;

// The signals that end the view; their handlers only write to the pipe,
// and the loop gives the terminal back.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
int signalPipe[2] = {-1, -1};

void OnEndingSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  (void)!write(signalPipe[1], &byte, 1);
  errno = saved;
}

enum Pair : short { kAlarmPair = 1, kCalmPair, kTitlePair };

// ncursesw writes UTF-8 only under a UTF-8 LC_CTYPE; a locale that names
// another codeset, or none, gets C.UTF-8 for the characters alone.
void UseUtf8Characters() {
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset != "UTF-8") setlocale(LC_CTYPE, "C.UTF-8");
}

WatchKey KeyOf(wint_t key, bool function) {
  if (function) {
    switch (key) {
      case KEY_UP:
        return WatchKey::Up;
      case KEY_DOWN:
        return WatchKey::Down;
      case KEY_PPAGE:
        return WatchKey::PageUp;
      case KEY_NPAGE:
        return WatchKey::PageDown;
      case KEY_HOME:
        return WatchKey::Home;
      case KEY_END:
        return WatchKey::End;
      case KEY_RESIZE:
        return WatchKey::Resize;
      default:
        return WatchKey::Other;
    }
  }
  switch (key) {
    case L'q':
    case L'Q':
    case L'й':  // q on a Russian layout
    case L'Й':
    case 27:  // Esc
      return WatchKey::Quit;
    case L' ':
      return WatchKey::PageDown;
    default:
      return WatchKey::Other;
  }
}

}  // namespace

WatchTerminal::WatchTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("no terminal");
  }
  UseUtf8Characters();
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error(strerror(errno));
  set_escdelay(kEscDelayMs);
  if (initscr() == nullptr) throw std::runtime_error("no terminal");
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  curs_set(0);
  leaveok(stdscr, TRUE);
  colors_ = has_colors();
  if (colors_) {
    start_color();
    use_default_colors();
    init_pair(kAlarmPair, COLOR_RED, -1);
    init_pair(kCalmPair, COLOR_GREEN, -1);
    init_pair(kTitlePair, COLOR_BLACK, COLOR_CYAN);
  }
}

WatchTerminal::~WatchTerminal() {
  endwin();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe[0] = signalPipe[1] = -1;
}

int WatchTerminal::Rows() const { return getmaxy(stdscr); }
int WatchTerminal::Columns() const { return getmaxx(stdscr); }

void WatchTerminal::Present(const WatchGrid& grid) {
  const bool whole = grid.rows != shown_.rows || grid.columns != shown_.columns;
  if (whole) {
    wclear(stdscr);
    shown_ = WatchGrid(grid.rows, grid.columns);
  }
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) {
      const WatchCell& cell = grid.At(r, c);
      if (!whole && cell == shown_.At(r, c)) continue;
      attr_t attributes = A_NORMAL;
      short pair = 0;
      switch (cell.color) {
        case WatchColor::Normal:
          break;
        case WatchColor::Title:
        case WatchColor::Help:
          if (colors_) {
            pair = kTitlePair;
          } else {
            attributes = A_REVERSE;
          }
          break;
        case WatchColor::Heading:
          attributes = A_BOLD;
          break;
        case WatchColor::Alarm:
          attributes = A_BOLD;
          if (colors_) {
            pair = kAlarmPair;
          } else {
            attributes |= A_REVERSE;
          }
          break;
        case WatchColor::Calm:
          if (colors_) pair = kCalmPair;
          break;
        case WatchColor::Dim:
          attributes = A_DIM;
          break;
      }
      const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      cchar_t wide{};
      setcchar(&wide, text, attributes, pair, nullptr);
      // The last cell of the screen cannot be written without a scroll on
      // some terminals; ncurses writes it with an insert where it can.
      mvwadd_wch(stdscr, r, c, &wide);
      shown_.At(r, c) = cell;
    }
  }
  wrefresh(stdscr);
}

std::vector<WatchKey> WatchTerminal::Wait(int fd, int timeoutMs, bool& fdReady) {
  fdReady = false;
  std::vector<WatchKey> keys;
  pollfd waits[3] = {{STDIN_FILENO, POLLIN, 0}, {signalPipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
  const nfds_t count = fd >= 0 ? 3 : 2;
  const int ready = poll(waits, count, timeoutMs);
  if (ready < 0 && errno != EINTR) return keys;
  if (ready > 0 && (waits[1].revents & POLLIN) != 0) {
    char byte = 0;
    while (read(signalPipe[0], &byte, 1) == 1) {
    }
    keys.push_back(WatchKey::Quit);
    return keys;
  }
  if (count == 3 && (waits[2].revents & (POLLIN | POLLERR | POLLHUP)) != 0) fdReady = true;
  // Keys that came, and a resize, which ncurses tells as a key after the
  // signal that broke the poll.
  for (;;) {
    wint_t key = 0;
    const int got = wget_wch(stdscr, &key);
    if (got == ERR) break;
    keys.push_back(KeyOf(key, got == KEY_CODE_YES));
  }
  if ((waits[0].revents & (POLLHUP | POLLERR)) != 0) keys.push_back(WatchKey::Quit);
  return keys;
}

}  // namespace exam::admin
