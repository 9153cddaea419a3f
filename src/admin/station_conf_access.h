// Who may read station.conf. The kiosk account only reads it, through its
// group: a new file is 0640 with the group of the station's directory, a
// file that is replaced keeps its owner, group and mode, and a group named
// on the command line takes the place of either group.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "admin/atomic_file.h"

namespace exam::admin {

inline constexpr mode_t kStationConfMode = 0640;

// The access dir/station.conf is to be written with; nothing when dir
// cannot be examined (the reason is in error).
std::optional<FileAccess> StationConfAccess(const std::filesystem::path& dir,
                                            std::optional<gid_t> group, std::string& error);

// A warning, when the file's group cannot read it (and so a kiosk account
// in that group cannot start the station); nothing when it can.
std::optional<std::string> GroupReadWarning(const std::filesystem::path& file, mode_t mode,
                                            gid_t group);

}  // namespace exam::admin
