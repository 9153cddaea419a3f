// SHA-256 digests, to tell which version of a bank a journal line was made
// with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace exam {

// 64 small hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// The digest of a file's bytes, or nothing when it cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& path);

}  // namespace exam
