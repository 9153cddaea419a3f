/*
 * Ties a temporary directory, and a change of the working directory, to the lifetime of an object.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/file_fixture.h"

namespace exam::fixtures {

TempDir::TempDir(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so it needs a writable buffer and pattern holds the
  // real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  WriteFileBytes(file, bytes);
  return file.string();
}

std::string TempDir::Read(std::string_view name) const { return ReadFileBytes(path_ / name); }

// The old directory is saved in the initializer, before the body changes it.
InDirectory::InDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

InDirectory::~InDirectory() { std::filesystem::current_path(previous_); }

}  // namespace exam::fixtures
