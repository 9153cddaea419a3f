// Whole files read and written as bytes, for tests and benchmarks.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace exam::fixtures {

// The file's bytes; empty when it cannot be read (a file that is not there).
std::string ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's contents with bytes. Throws std::runtime_error when
// the file cannot be written.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace exam::fixtures
