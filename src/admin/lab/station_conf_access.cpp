#include "admin/lab/station_conf_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "admin/core/translation.h"
#include "admin/lab/file_mode_text.h"
#include "admin/core/system_groups.h"
#include "records/station_settings.h"

namespace exam::admin {

std::optional<FileAccess> StationConfAccess(const std::filesystem::path& dir,
                                            std::optional<gid_t> group,
                                            std::vector<std::string>& warnings,
                                            std::string& error) {
  FileAccess access;
  const std::filesystem::path file = dir / kStationSettingsFile;
  struct stat existing {};
  // lstat: the access of a file that is there, never of what a link leads
  // to, which could be a file a kiosk account owns.
  if (lstat(file.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      const char* what = S_ISLNK(existing.st_mode)    ? TrLater("a symbolic link")
                         : S_ISDIR(existing.st_mode)  ? TrLater("a directory")
                         : S_ISFIFO(existing.st_mode) ? TrLater("a FIFO")
                                                      : TrLater("a device or a socket");
      error = Fill(Tr("{1} is {2}, not a regular file: examctl replaces nothing else there; remove "
                      "it (rm {1}) and run the command again"),
                   {file.string(), Tr(what)});
      return std::nullopt;
    }
    access.mode = existing.st_mode & 07777 & ~static_cast<mode_t>(S_IWOTH);
    access.owner = existing.st_uid;
    access.group = existing.st_gid;
  } else if (errno != ENOENT) {
    error = file.string() + ": " + std::strerror(errno);
    return std::nullopt;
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
  // Its owner can change the file's mode, and so its codes, whatever the
  // mode is: a member of the group that is to read it keeps no such right.
  const uid_t self = geteuid();
  if (access.owner != static_cast<uid_t>(-1) && access.owner != self &&
      UserInGroup(access.owner, access.group)) {
    warnings.push_back(Fill(
        Tr("{1} belonged to {2}, a member of its group {3}, who could change "
           "its codes; the new file belongs to {4}"),
        {file.string(), UserNameOf(access.owner), GroupNameOf(access.group), UserNameOf(self)}));
    access.owner = self;
  }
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
