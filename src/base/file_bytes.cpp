#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

int ReadOpenFileBytes(int fd, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  int error = 0;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    error = EFBIG;
  }
  char chunk[65536];
  while (error == 0) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) error = EFBIG;
  }
  if (error != 0) bytes.clear();
  return error;
}

}  // namespace exam
