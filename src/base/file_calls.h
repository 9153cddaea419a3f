// The system calls through which an output file reaches the disk, as a table
// that tests replace to make the disk fail in one particular way at one
// particular moment (a close that fails after the data is safe, a flush and
// then its rollback failing), or a lock never come free.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace exam {

struct FileCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size, off_t at)> pwrite;
  std::function<ssize_t(int fd, void* data, std::size_t size, off_t at)> pread;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  // Takes the record lock, waiting for it in the kernel at most `seconds`:
  // 0 when taken; -1 with errno EAGAIN when the time ran out first.
  std::function<int(int fd, struct flock& lock, double seconds)> lockWithin;
  // Puts the file `from` in place of `to`, both in the directory dirFd.
  std::function<int(int dirFd, const char* from, const char* to)> rename;
};

// The real calls.
const FileCalls& SystemFileCalls();

}  // namespace exam
