// Who may read station.conf. The kiosk account only reads it, through its
// group: a new file is 0640 with the group of the station's directory, a
// file that is replaced keeps its owner (unless a member of the group owns
// it), group and mode (less the right of any user to write it, which makes
// the station refuse the file), and a group named on the command line
// takes the place of either group.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "admin/core/atomic_file.h"
#include "admin/lab/lab_files.h"

namespace exam::admin {

inline constexpr mode_t kStationConfMode = 0640;

// station.conf in a lab as one descriptor, opened without following a
// link, found it: its status and bytes are those of the same file.
struct StationConfFound {
  bool present = false;
  struct stat status {};
  std::string bytes;
};

// Reads station.conf in the lab. Nothing when it is there but not a
// regular file (a link, a FIFO, ...: it is neither replaced nor taken as a
// model) or cannot be read, with the reason in error.
std::optional<StationConfFound> ReadStationConf(const LabDir& lab, std::string& error);

// The access the lab's station.conf is to be written with, given what is
// there now. A file whose owner is a member of its group (the kiosk
// account, say) is given to the running user instead, with a warning added
// to warnings, and with no more than mode 0640: the group-write and set-id
// bits that owner gave it go.
FileAccess StationConfAccess(const LabDir& lab, const StationConfFound& found,
                             std::optional<gid_t> group, std::vector<std::string>& warnings);

// Warnings about the access the file was written with: its group cannot
// read it (a kiosk account in that group cannot start the station), or
// can write it (a kiosk account could set codes of its own). None when the
// group reads it and only the owner writes it.
std::vector<std::string> StationConfWarnings(const std::filesystem::path& file, mode_t mode,
                                             gid_t group);

}  // namespace exam::admin
