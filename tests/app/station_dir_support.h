// Helpers for the station's tests: a temporary current directory and whole
// files read and written as bytes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "console/console_backend.h"

namespace exam::testing {

// Makes a fresh temporary directory the current one for the fixture's
// lifetime, and removes it afterwards.
class StationDir {
 public:
  StationDir();
  ~StationDir();
  StationDir(const StationDir&) = delete;
  StationDir& operator=(const StationDir&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path dir_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The wall clock of the tests: 1 September 2026, 10:00.
inline constexpr WallTime kTestDay{2026, 9, 1, 10, 0, 0, 0};
inline constexpr std::string_view kTestDayText = "09-01-2026";

}  // namespace exam::testing
