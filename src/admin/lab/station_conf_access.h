// Who may read station.conf. The kiosk account only reads it, through its
// group: a new file is 0640 with the group of the station's directory, a
// file that is replaced keeps its owner (unless a member of the group owns
// it), group and mode (less the right of any user to write it, which makes
// the station refuse the file), and a group named on the command line
// takes the place of either group.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "admin/core/atomic_file.h"

namespace exam::admin {

inline constexpr mode_t kStationConfMode = 0640;

// The access dir/station.conf is to be written with. Nothing when dir
// cannot be examined, or when station.conf is there but not a regular file
// (a link, a FIFO, ...: it is neither replaced nor taken as a model), with
// the reason in error. A file whose owner is a member of its group (the
// kiosk account, say) is given to the running user instead, with a warning
// added to warnings.
std::optional<FileAccess> StationConfAccess(const std::filesystem::path& dir,
                                            std::optional<gid_t> group,
                                            std::vector<std::string>& warnings, std::string& error);

// Warnings about the access the file was written with: its group cannot
// read it (a kiosk account in that group cannot start the station), or
// can write it (a kiosk account could set codes of its own). None when the
// group reads it and only the owner writes it.
std::vector<std::string> StationConfWarnings(const std::filesystem::path& file, mode_t mode,
                                             gid_t group);

}  // namespace exam::admin
