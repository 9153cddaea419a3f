// The whole of a small file in one read, for settings, sources and reports.
#pragma once

#include <filesystem>
#include <string>

namespace exam {

// Reads the file into bytes. Returns 0, or the errno that stopped it:
// EISDIR for a directory, EINVAL for anything but a regular file when
// regularOnly is set.
int ReadFileBytes(const std::filesystem::path& path, std::string& bytes, bool regularOnly = false);

}  // namespace exam
