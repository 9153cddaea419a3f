// The station's settings file "station.conf": the three lock codes, held as
// salted yescrypt hashes so that no code is ever stored in the clear.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace exam {

inline constexpr std::string_view kStationSettingsFile = "station.conf";

struct LockCodes {
  std::string supervisor1Hash;
  std::string supervisor2Hash;
  std::string releaseHash;
};

struct SettingsError {
  std::string file;
  int line = 0;  // 0 when the file as a whole is at fault
  std::string message;
};

// The built-in codes, held only as hashes.
LockCodes DefaultLockCodes();

// Reads dir/station.conf; without such a file the defaults apply.
std::variant<LockCodes, SettingsError> ReadStationSettings(const std::filesystem::path& dir);

// The text of a station.conf holding these hashes.
std::string FormatStationSettings(const LockCodes& codes);

// A fresh yescrypt hash of a code.
std::string HashCode(std::string_view code);
// Whether a typed code matches a stored hash.
bool CodeMatches(std::string_view code, std::string_view hash);

}  // namespace exam
