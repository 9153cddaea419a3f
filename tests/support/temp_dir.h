// Temporary directories for tests and benchmarks, and a change of the
// working directory that is undone at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace exam::fixtures {

// A fresh directory of its own under the system's temporary directory,
// named <prefix>-XXXXXX, removed with everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "exam-tests");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes the bytes into the file name and returns its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The file's bytes; empty when it is not there.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The working directory changed to dir for the object's lifetime.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A fresh temporary directory that is the working directory for the
// object's lifetime; the previous one comes back before it is removed.
class TempWorkingDir {
 public:
  TempWorkingDir() : in_(dir_.Path()) {}

  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  TempDir dir_;
  InDirectory in_;
};

}  // namespace exam::fixtures
