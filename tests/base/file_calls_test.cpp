/*
 * Checks taking a file lock with a time limit, using real locks on a file in a temporary
 * directory. The competing lock belongs to a separate open file description, so the conflict
 * arises inside one process and no child is needed. The cases are a free lock, one held past the
 * limit and one released during the wait.
 */
#include "base/file_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "support/temp_dir.h"

namespace exam {
namespace {

using fixtures::TempDir;

struct flock WholeFileWriteLock() {
  // Zeroed l_start and l_len with SEEK_SET cover the whole file, however far it grows; F_OFD_SETLK
  // also requires l_pid to be zero.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

// Another holder of the lock: an open file description of its own, whose
// lock conflicts with this process's record locks.
class OtherHolder {
 public:
  explicit OtherHolder(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock = WholeFileWriteLock();
    // F_OFD_SETLK does not wait, so a conflict shows at once as held_ being false.
    held_ = fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~OtherHolder() { Release(); }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool Held() const { return held_; }
  void Release() {
    // Closing the only descriptor of the description drops its lock; the -1 makes the destructor's
    // second call do nothing.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool held_ = false;
};

class LockWithinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override { close(fd_); }

  TempDir dir_;
  std::string path_ = (dir_ / "student.rez").string();
  int fd_ = -1;
};

TEST_F(LockWithinTest, AFreeLockIsTaken) {
  struct flock lock = WholeFileWriteLock();
  EXPECT_EQ(SystemFileCalls().lockWithin(fd_, lock, 5), 0);
  OtherHolder other(path_);
  EXPECT_FALSE(other.Held()) << "the lock is this process's now";
}

TEST_F(LockWithinTest, ALockThatStaysHeldEndsTheWaitWithEagain) {
  OtherHolder other(path_);
  ASSERT_TRUE(other.Held());
  struct flock lock = WholeFileWriteLock();
  errno = 0;
  EXPECT_EQ(SystemFileCalls().lockWithin(fd_, lock, 0.02), -1);
  EXPECT_EQ(errno, EAGAIN);
  // Nothing of the wait is left behind: no timer, no handler of its own.
  itimerval timer{};
  getitimer(ITIMER_REAL, &timer);
  EXPECT_EQ(timer.it_value.tv_sec, 0);
  EXPECT_EQ(timer.it_value.tv_usec, 0);
  struct sigaction action {};
  sigaction(SIGALRM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(LockWithinTest, ALockLetGoDuringTheWaitIsTaken) {
  OtherHolder other(path_);
  ASSERT_TRUE(other.Held());
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    other.Release();
  });
  struct flock lock = WholeFileWriteLock();
  EXPECT_EQ(SystemFileCalls().lockWithin(fd_, lock, 30), 0);
  // The thread uses other by reference, so it must be finished before other goes out of scope.
  release.join();
}

}  // namespace
}  // namespace exam
