// The station's settings file "station.conf": the three lock codes, held as
// salted yescrypt hashes so that no code is ever stored in the clear, and
// the labels of menu entries 9 to 12.
//
// The file is UTF-8 text with one setting a line, "name = value"; blank
// lines and lines starting with "#" are skipped, spaces and tabs around
// names and values are ignored, lines may end in LF or CR LF. All three
// codes, supervisor1, supervisor2 and release, must be there, each once,
// each with a complete yescrypt hash ("$y$..."). label9 to label12 may be
// there, each at most once, each a text CP866 can show in at most 42
// columns; an empty one is no label. Without the file the defaults apply.
//
// Seats (the places students sit, named by their address: an SSH client's
// address or host:tty) take a line each per setting, the address after the
// setting's name: "seat_name 10.0.0.9 = Ряд 2, место 3" gives the seat a
// name (at most 40 columns CP866 can show), "seat_off 10.0.0.1 = yes" keeps
// no state for it (several PCs behind one address), "seat_time 10.0.0.9 =
// 1.5" gives its tests 1.5 times the time per question (1 to 3, at most two
// decimals).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/menu_labels.h"

namespace exam {

inline constexpr std::string_view kStationSettingsFile = "station.conf";
// Three lines of hashes take a few hundred bytes. A larger file is refused
// unread: a huge (or sparse) one would hold the station before its first
// screen, with nothing shown.
inline constexpr std::size_t kLargestSettingsFile = 64 * 1024;

struct LockCodes {
  std::string supervisor1Hash;
  std::string supervisor2Hash;
  std::string releaseHash;
};

// What station.conf says about one seat.
struct SeatSetting {
  std::string seat;       // its address
  std::string name;       // CP866; empty when it has none but its address
  bool off = false;       // no state kept for it
  int timePercent = 100;  // the time factor in hundredths
};
using SeatSettings = std::vector<SeatSetting>;  // in the file's order
inline constexpr std::size_t kSeatNameColumns = 40;

struct StationSettings {
  LockCodes codes;
  MenuLabels labels;  // CP866
  SeatSettings seats;
};

// The settings of the seat at address; nothing said about it gives the
// defaults (no name, on, factor 1).
SeatSetting SeatSettingOf(const SeatSettings& seats, std::string_view address);

// The address a seat's name stands for in examctl's commands: the seat
// named so, otherwise the name itself as an address.
std::string SeatAddressNamed(const SeatSettings& seats, std::string_view name);

// The settings with one seat's replaced (a seat back at every default is
// left out).
void PutSeatSetting(SeatSettings& seats, const SeatSetting& setting);

// Why a seat's name cannot be used (Russian, UTF-8), or empty; the name in
// CP866 goes to cp866.
std::string SeatNameProblem(std::string_view utf8, std::string& cp866);

// Whether an address can stand in station.conf and name a seat's file:
// 1 to 64 visible ASCII characters, none of them '=' or '#'.
bool IsSeatAddress(std::string_view address);

struct SettingsError {
  std::string file;
  int line = 0;         // 0 when the file as a whole is at fault
  std::string message;  // UTF-8; never quotes the file's contents
};

// The built-in codes, held only as hashes.
LockCodes DefaultLockCodes();

// The default codes and no labels.
StationSettings DefaultStationSettings();

// Whether dir holds a station.conf (a dangling link counts: it is one that
// cannot be read).
bool HasStationSettingsFile(const std::filesystem::path& dir);

// Reads dir/station.conf; without such a file the defaults apply.
std::variant<StationSettings, SettingsError> ReadStationSettings(const std::filesystem::path& dir);

// The same from the file's text; file names the file in messages.
std::variant<StationSettings, SettingsError> ParseStationSettings(std::string_view text,
                                                                  const std::string& file);

// The same from the text of a file read through a descriptor whose status
// says whether any user may write it: such a file is refused, as
// ReadStationSettings refuses it.
std::variant<StationSettings, SettingsError> ParseStationSettingsFile(std::string_view text,
                                                                      bool writableByOthers,
                                                                      const std::string& file);

// The text of a station.conf holding these hashes and labels (CP866, which
// the file holds in UTF-8).
std::string FormatStationSettings(const LockCodes& codes, const MenuLabels& labels = {},
                                  const SeatSettings& seats = {});

// Whether a code has the form the lock takes: three capital Latin letters.
bool IsValidLockCode(std::string_view code);

// A fresh yescrypt hash of a code, with a random salt. Throws when the code
// holds a NUL or the system cannot hash.
std::string HashCode(std::string_view code);
// Whether a typed code matches a stored hash.
bool CodeMatches(std::string_view code, std::string_view hash);

}  // namespace exam
