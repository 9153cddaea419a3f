// Replacing a file in one step: the new bytes go to a temporary file in the
// same directory, reach the disk, and are renamed over the old name, so a
// crash leaves either the old file or the new one, never half of either.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace exam::admin {

// The bytes of a file, or nothing with the reason in error.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Writes bytes to path with the given permission bits. Returns false with
// the reason in error; path is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                         std::string& error);

// 0666 without the bits the process's umask takes away: what a new file
// would get.
mode_t DefaultFileMode();

}  // namespace exam::admin
