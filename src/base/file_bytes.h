// The whole of a small file in one read, for settings, sources and reports.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace exam {

// Reads the file into bytes. Returns 0, or the errno that stopped it:
// EISDIR for a directory, EINVAL for anything else that is not a regular
// file. A pipe, a device or a socket is refused before anything is read
// from it, and opening one never waits, so a FIFO or a link to /dev/zero
// cannot hang the reader. A file of more than maxBytes is refused with
// EFBIG, before it is read or as soon as it has grown past them.
int ReadFileBytes(const std::filesystem::path& path, std::string& bytes,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Opens path for reading as ReadFileBytes does (never waiting on a FIFO)
// and checks that it is a regular file. Returns 0 with fd set (the
// caller closes it), or the errno as ReadFileBytes gives it.
int OpenRegularFile(const std::filesystem::path& path, int& fd);

// The same from a file already open (opened with O_NONBLOCK, as a FIFO
// must be); the descriptor stays open.
int ReadOpenFileBytes(int fd, std::string& bytes,
                      std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace exam
