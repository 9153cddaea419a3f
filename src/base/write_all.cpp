/*
 * Loops over short writes until the buffer is empty, so an empty buffer succeeds without a system
 * call.
 */
#include "base/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace exam {

bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> at) {
  while (!bytes.empty()) {
    const ssize_t n =
        at ? pwrite(fd, bytes.data(), bytes.size(), *at) : write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    // pwrite leaves the file position alone, so the offset advances here.
    if (at) *at += n;
  }
  return true;
}

}  // namespace exam
