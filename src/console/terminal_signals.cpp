/*
 * Catches signals while the terminal is held and turns them into bytes in a pipe that the wait
 * loop can watch through WakeFd and empty with Take. Fatal signals take another path: their
 * handler writes the reset text and restores the terminal mode itself, then raises the signal
 * again for the previous handler. All state the handlers need is static, so the constructor fills
 * it before installing them and the destructor removes them before closing the pipe.
 */
#include "console/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace exam {
namespace {

// What the handlers reach. Signal handlers can only reach static storage;
// the class keeps one instance at a time.
constexpr std::array kStopSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

int gPipe[2] = {-1, -1};
int gTtyFd = -1;
termios gShellMode{};
// Two buffers for the reset text, so that one can be rewritten while a
// handler may be reading the other.
char gResetText[2][512];
std::size_t gResetLength[2] = {0, 0};
// Index of the reset text in force, or -1 when there is none.
std::atomic<int> gResetCurrent{-1};

struct sigaction gPreviousStop[kStopSignals.size()];
struct sigaction gPreviousWinch;
struct sigaction gPreviousTstp;
struct sigaction gPreviousFatal[kFatalSignals.size()];
bool gFatalArmed = false;
bool gInstalled = false;

// Runs between any two instructions of the program, so it only calls write and puts errno back for
// the code it interrupted. The pipe does not block: when it is full the byte is dropped instead of
// hanging the handler.
void OnSignal(int signal) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
  errno = savedErrno;
}

void OnFatal(int signal) {
  const int current = gResetCurrent.load();
  if (current >= 0) {
    [[maybe_unused]] const ssize_t n = write(gTtyFd, gResetText[current], gResetLength[current]);
  }
  tcsetattr(gTtyFd, TCSANOW, &gShellMode);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    // Only the entry of the signal that arrived is put back; the other fatal signals are left as
    // they are.
    if (kFatalSignals[i] == signal) sigaction(signal, &gPreviousFatal[i], nullptr);
  }
  // Blocked while this handler runs, the signal is taken again by the
  // previous handler as soon as it returns.
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, previous);
}

}  // namespace

TerminalSignals::TerminalSignals(int ttyFd, const termios& shellMode) {
  if (gInstalled) throw std::logic_error("TerminalSignals: already installed");
  // Fails before any handler is installed or gInstalled is set, so there is nothing to undo and a
  // later attempt is possible.
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  gTtyFd = ttyFd;
  gShellMode = shellMode;
  gInstalled = true;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    // With SA_RESTART an interrupted read or write carries on; the program learns of the signal
    // from the pipe.
    Install(kStopSignals[i], OnSignal, SA_RESTART, &gPreviousStop[i]);
  }
  Install(SIGWINCH, OnSignal, SA_RESTART, &gPreviousWinch);
  Install(SIGTSTP, SIG_IGN, 0, &gPreviousTstp);
}

TerminalSignals::~TerminalSignals() {
  if (gFatalArmed) {
    gResetCurrent.store(-1);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      sigaction(kFatalSignals[i], &gPreviousFatal[i], nullptr);
    }
    gFatalArmed = false;
  }
  // The handlers go before the pipe does; otherwise a late signal would write to a closed
  // descriptor, or to one reused for another file.
  sigaction(SIGTSTP, &gPreviousTstp, nullptr);
  sigaction(SIGWINCH, &gPreviousWinch, nullptr);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i], &gPreviousStop[i], nullptr);
  }
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gInstalled = false;
}

void TerminalSignals::ArmFatalRestore(std::string_view resetText) {
  // The buffer not in force is the one rewritten: the first call goes from -1 to 0, the next to 1,
  // then back to 0. Text and length are complete before the store makes them current, so a handler
  // does not meet a half-written text. Anything past 512 bytes is cut.
  const int next = gResetCurrent.load() == 0 ? 1 : 0;
  const std::size_t length = std::min(resetText.size(), sizeof gResetText[next]);
  std::memcpy(gResetText[next], resetText.data(), length);
  gResetLength[next] = length;
  gResetCurrent.store(next);
  // Later calls only change the text. Installing again would record OnFatal as its own previous
  // handler.
  if (gFatalArmed) return;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    Install(kFatalSignals[i], OnFatal, SA_RESETHAND, &gPreviousFatal[i]);
  }
  gFatalArmed = true;
}

int TerminalSignals::WakeFd() const { return gPipe[0]; }

TerminalSignals::Arrived TerminalSignals::Take() {
  Arrived arrived;
  unsigned char bytes[64];
  ssize_t n;
  // Reads until the non-blocking pipe is empty, so that WakeFd stops being readable.
  while ((n = read(gPipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGWINCH) {
        arrived.resized = true;
      } else if (arrived.stop == 0) {
        // The first stop signal wins: SIGHUP, SIGWINCH, SIGTERM gives resized = true and stop =
        // SIGHUP.
        arrived.stop = bytes[i];
      }
    }
  }
  return arrived;
}

}  // namespace exam
