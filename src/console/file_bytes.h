// The whole of a small file in one read, for settings, sources and reports.
#pragma once

#include <filesystem>
#include <string>

namespace exam {

// Reads the file into bytes. Returns 0, or the errno that stopped it:
// EISDIR for a directory, EINVAL for anything else that is not a regular
// file. A pipe, a device or a socket is refused before anything is read
// from it, and opening one never waits, so a FIFO or a link to /dev/zero
// cannot hang the reader.
int ReadFileBytes(const std::filesystem::path& path, std::string& bytes);

}  // namespace exam
