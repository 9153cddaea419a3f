// "-" as a file name: standard input for what is read, standard output for
// what is written, as in every Unix tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exam::admin {

inline constexpr std::string_view kStandardStreamName = "-";

// The bytes of the file, or of standard input for "-"; nothing with the
// reason in error.
std::optional<std::string> ReadInput(const std::string& path, std::string& error);

// Writes the file atomically (see atomic_file.h), or standard output for
// "-". Returns false with the reason in error.
bool WriteOutput(const std::string& path, std::string_view bytes, std::string& error);

// The name messages give the input: "<stdin>" for "-".
std::string InputName(const std::string& path);

}  // namespace exam::admin
