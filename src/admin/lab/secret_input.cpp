#include "admin/lab/secret_input.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace exam::admin {
namespace {

volatile sig_atomic_t caughtSignal = 0;

extern "C" void NoteSignal(int signal) { caughtSignal = signal; }

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Echo off for one line, and the ending signals made to interrupt the
// read instead of killing the process with the echo still off.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: read() returns with EINTR
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
    if (tcgetattr(fd_, &saved_) == 0) {
      struct termios quiet = saved_;
      quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
      quiet.c_lflag |= ECHONL;
      changed_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
  }
  ~EchoOff() {
    if (changed_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    // With the terminal restored, a signal that came in meanwhile takes
    // its ordinary course.
    if (caughtSignal != 0) raise(caughtSignal);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  struct termios saved_ {};
  bool changed_ = false;
  struct sigaction previous_[std::size(kEndingSignals)]{};
};

}  // namespace

std::optional<std::string> StreamSecretInput::Read(std::string_view prompt) {
  prompts_ << prompt << std::flush;
  std::string line;
  if (!std::getline(in_, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  prompts_ << '\n';
  return line;
}

std::optional<std::string> TerminalSecretInput::Read(std::string_view prompt) {
  prompts_ << prompt << std::flush;
  EchoOff echoOff(fd_);
  std::string line;
  for (;;) {
    char c = 0;
    const ssize_t n = read(fd_, &c, 1);
    if (n < 0 && errno == EINTR && caughtSignal == 0) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace exam::admin
