#include "admin/lab/station_conf_access.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "admin/core/translation.h"
#include "admin/lab/file_mode_text.h"
#include "admin/lab/system_groups.h"
#include "records/station_settings.h"

namespace exam::admin {

std::optional<FileAccess> StationConfAccess(const std::filesystem::path& dir,
                                            std::optional<gid_t> group, std::string& error) {
  FileAccess access;
  struct stat existing {};
  if (stat((dir / kStationSettingsFile).c_str(), &existing) == 0) {
    access.mode = existing.st_mode & 07777 & ~static_cast<mode_t>(S_IWOTH);
    access.owner = existing.st_uid;
    access.group = existing.st_gid;
  } else {
    struct stat directory {};
    if (stat(dir.c_str(), &directory) != 0) {
      error = dir.string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    access.mode = kStationConfMode;
    access.group = directory.st_gid;
  }
  if (group) access.group = *group;
  return access;
}

std::vector<std::string> StationConfWarnings(const std::filesystem::path& file, mode_t mode,
                                             gid_t group) {
  std::vector<std::string> warnings;
  if ((mode & S_IRGRP) == 0) {
    warnings.push_back(Fill(Tr("{1} has mode {2}: its group {3} cannot read it, so a kiosk account "
                               "in that group cannot start the station (chmod g+r gives the group "
                               "read access)"),
                            {file.string(), FileModeText(mode), GroupNameOf(group)}));
  }
  if ((mode & S_IWGRP) != 0) {
    warnings.push_back(Fill(Tr("{1} has mode {2}: its group {3} can write it, so a kiosk account "
                               "in that group could set codes of its own (chmod g-w)"),
                            {file.string(), FileModeText(mode), GroupNameOf(group)}));
  }
  return warnings;
}

}  // namespace exam::admin
