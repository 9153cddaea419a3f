/*
 * Moves whole byte strings between memory and either a named file or, for the path "-", a standard
 * stream.
 */
#include "admin/core/standard_streams.h"

#include <iostream>
#include <iterator>

#include "admin/core/atomic_file.h"
#include "admin/core/translation.h"

namespace exam::admin {

std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
  if (path != kStandardStreamName) return ReadWholeFile(path, error);
  // Stream buffer iterators skip no whitespace, so the bytes arrive unchanged.
  std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  if (std::cin.bad()) {
    error = Tr("<stdin>: cannot be read");
    return std::nullopt;
  }
  return bytes;
}

bool WriteOutput(const std::string& path, std::string_view bytes, std::string& error) {
  if (path != kStandardStreamName) {
    return WriteFileAtomically(path, bytes, DefaultFileMode(), error);
  }
  std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushed before the test, so that a failure such as a full disk shows while it can still be
  // reported.
  std::cout.flush();
  if (!std::cout) {
    error = Tr("<stdout>: cannot be written");
    return false;
  }
  return true;
}

std::string InputName(const std::string& path) {
  return path == kStandardStreamName ? Tr("<stdin>") : path;
}

}  // namespace exam::admin
