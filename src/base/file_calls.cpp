#include "base/file_calls.h"

#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace exam {
namespace {

volatile std::sig_atomic_t gLockTimeUp = 0;

void OnLockTimer(int) { gLockTimeUp = 1; }

timeval TimevalOf(double seconds) {
  const auto micros = static_cast<long>(seconds * 1e6);
  return timeval{micros / 1000000, micros % 1000000};
}

// F_SETLKW until a timer interrupts it. The kernel hands the lock over the
// moment its holder lets go, where trying again and again would leave it free
// between two tries. The timer repeats, so that a tick that comes just
// before the call still ends it with the next one.
int LockWithin(int fd, struct flock& lock, double seconds) {
  struct sigaction action {};
  action.sa_handler = OnLockTimer;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the tick must end the wait
  struct sigaction previousAction {};
  sigaction(SIGALRM, &action, &previousAction);
  gLockTimeUp = 0;
  const itimerval timer{TimevalOf(seconds), TimevalOf(seconds)};
  setitimer(ITIMER_REAL, &timer, nullptr);
  int rc;
  while ((rc = fcntl(fd, F_SETLKW, &lock)) != 0 && errno == EINTR && gLockTimeUp == 0) {
  }
  const int error = errno;
  const itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &previousAction, nullptr);
  if (rc == 0) return 0;
  errno = error == EINTR ? EAGAIN : error;
  return -1;
}

int RenameAt(int dirFd, const char* from, const char* to) {
  return ::renameat(dirFd, from, dirFd, to);
}

}  // namespace

const FileCalls& SystemFileCalls() {
  static const FileCalls calls{::pwrite, ::pread,    ::ftruncate, ::fsync,
                               ::close,  LockWithin, RenameAt};
  return calls;
}

}  // namespace exam
