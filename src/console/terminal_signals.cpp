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

// Every signal whose default action would end the station with the
// terminal left raw, apart from the program's own faults below: each asks
// the program to end the way SIGTERM does. The real-time signals, which
// end a program by default too, are added at run time (SIGRTMIN is not a
// constant).
constexpr std::array kStopSignals = {SIGTERM, SIGHUP,  SIGINT,   SIGQUIT, SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGXCPU,  SIGPROF, SIGVTALRM,
                                     SIGIO,   SIGPWR,  SIGSTKFLT};
// Ignored: SIGTSTP, since a student cannot suspend the station; SIGPIPE
// and SIGXFSZ, so that a write that would raise them (to a pipe without a
// reader, past a file size limit) fails with EPIPE or EFBIG instead and is
// handled like any other failed write: the record is not written.
constexpr std::array kIgnoredSignals = {SIGPIPE, SIGXFSZ, SIGTSTP};
// The program's own faults. Sent by another process (kill), they are
// requests to end like the stop signals above.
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

// The actions in force before, by signal number, for those this class
// changed.
struct sigaction gPrevious[NSIG];
bool gChanged[NSIG] = {};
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

void OnFatal(int signal, siginfo_t* info, void* /*context*/) {
  if (info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE)) {
    OnSignal(signal);
    return;
  }
  const int current = gResetCurrent.load();
  if (current >= 0) {
    [[maybe_unused]] const ssize_t n = write(gTtyFd, gResetText[current], gResetLength[current]);
  }
  tcsetattr(gTtyFd, TCSANOW, &gShellMode);
  sigaction(signal, &gPrevious[signal], nullptr);
  // Blocked while this handler runs, the signal is taken again by the
  // previous handler as soon as it returns.
  raise(signal);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  if (sigaction(signal, &action, &gPrevious[signal]) == 0) gChanged[signal] = true;
}

void InstallFatal(int signal) {
  struct sigaction action {};
  action.sa_sigaction = OnFatal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  if (sigaction(signal, &action, &gPrevious[signal]) == 0) gChanged[signal] = true;
}

// A stop signal is taken over unless a handler of the process's own
// runtime is already in place (a profiler's SIGPROF, a sanitizer's): after
// exec only the default action or SIG_IGN can be there otherwise.
void InstallStop(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return;
  const bool handled = (current.sa_flags & SA_SIGINFO) != 0 ||
                       (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
  if (!handled) Install(signal, OnSignal, SA_RESTART);
}

void PutBack(int signal) {
  if (!gChanged[signal]) return;
  sigaction(signal, &gPrevious[signal], nullptr);
  gChanged[signal] = false;
}

}  // namespace

TerminalSignals::TerminalSignals(int ttyFd, const termios& shellMode) {
  if (gInstalled) throw std::logic_error("TerminalSignals: already installed");
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  gTtyFd = ttyFd;
  gShellMode = shellMode;
  gInstalled = true;
  for (const int signal : kStopSignals) InstallStop(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) InstallStop(signal);
  Install(SIGWINCH, OnSignal, SA_RESTART);
  for (const int signal : kIgnoredSignals) Install(signal, SIG_IGN, 0);
}

TerminalSignals::~TerminalSignals() {
  if (gFatalArmed) {
    gResetCurrent.store(-1);
    for (const int signal : kFatalSignals) PutBack(signal);
    gFatalArmed = false;
  }
  for (int signal = NSIG - 1; signal > 0; --signal) PutBack(signal);
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
  gInstalled = false;
}

void TerminalSignals::ArmFatalRestore(std::string_view resetText) {
  const int next = gResetCurrent.load() == 0 ? 1 : 0;
  const std::size_t length = std::min(resetText.size(), sizeof gResetText[next]);
  std::memcpy(gResetText[next], resetText.data(), length);
  gResetLength[next] = length;
  gResetCurrent.store(next);
  if (gFatalArmed) return;
  for (const int signal : kFatalSignals) InstallFatal(signal);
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
