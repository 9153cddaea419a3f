/*
 * Opens files without waiting, checks the open descriptor rather than the path, and reads in
 * chunks up to a limit. Both ways of opening share one check, so they refuse the same kinds of
 * file. Errors come back as errno values, with 0 for success.
 */
#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace exam {

int ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer returns at once.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int error = ReadOpenFileBytes(fd, bytes, maxBytes);
  close(fd);
  return error;
}

namespace {

// 0 for an open regular file of at most maxBytes, otherwise the errno.
int RegularFileError(int fd, std::size_t maxBytes) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return EFBIG;
  return 0;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path, int& fd) {
  fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int error = RegularFileError(fd, std::numeric_limits<std::size_t>::max());
  if (error != 0) {
    // The descriptor is closed here on refusal, so the caller has one to close only when 0 is
    // returned.
    close(fd);
    fd = -1;
  }
  return error;
}

int ReadOpenFileBytes(int fd, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  int error = RegularFileError(fd, maxBytes);
  char chunk[65536];
  while (error == 0) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    // A signal that interrupts the read is no failure; the same chunk is asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    // The file may have grown since its size was checked.
    if (bytes.size() > maxBytes) error = EFBIG;
  }
  // After an error the caller gets no partial contents.
  if (error != 0) bytes.clear();
  return error;
}

}  // namespace exam
