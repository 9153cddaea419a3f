// Signals while the station holds the terminal. The handlers only write a
// byte to a pipe; the program's wait loop reads it and acts. A fatal signal
// gets a short restore of the terminal before the signal takes its course.
#pragma once

#include <termios.h>

#include <string_view>

namespace exam {

class TerminalSignals {
 public:
  // Installs the handlers: SIGTERM, SIGHUP, SIGINT and every other signal
  // that would end the program by default (SIGQUIT, SIGUSR1, SIGUSR2,
  // SIGALRM, SIGXCPU, the real-time signals, ...) ask the program to end,
  // SIGWINCH reports a new window size; SIGTSTP is ignored (a student cannot
  // suspend the station), and so are SIGPIPE and SIGXFSZ, whose writes then
  // fail with EPIPE or EFBIG. ttyFd and shellMode are what the fatal
  // restore writes to and puts back. One instance at a time.
  TerminalSignals(int ttyFd, const termios& shellMode);
  // Puts back the handlers that were there before.
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // From now on a fatal signal (SIGSEGV, SIGABRT, ...) writes resetText to
  // the terminal and restores the shell's terminal mode, then goes on to the
  // handler that was there before (the default action: the process dies).
  // The same signal sent by another process (kill) asks the program to end
  // instead, as SIGTERM does. Called again when the text changes;
  // async-signal-safe to replace.
  void ArmFatalRestore(std::string_view resetText);

  // Readable when a signal has arrived.
  int WakeFd() const;

  struct Arrived {
    bool resized = false;
    int stop = 0;  // the signal that asks the program to end, 0 for none
  };
  // Reads what has arrived since the last call.
  Arrived Take();
};

}  // namespace exam
