/*
 * Takes the lab's settings file as it stands and works out the mode, owner and group for the one
 * written in its place. ReadStationConf goes through a single descriptor, and its result feeds
 * StationConfAccess, which starts from the old file's status or, with no file, from the defaults.
 * StationConfWarnings needs only a mode and a group, so it does not depend on the other two.
 */
#include "admin/lab/station_conf_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "admin/core/system_groups.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"
#include "admin/lab/file_mode_text.h"
#include "base/file_bytes.h"
#include "records/station_settings.h"

namespace exam::admin {

std::optional<StationConfFound> ReadStationConf(const LabDir& lab, std::string& error) {
  const std::string name(kStationSettingsFile);
  const std::filesystem::path file = lab.Path() / name;
  StationConfFound found;
  // The name is resolved against the lab's open directory. O_NOFOLLOW makes a link fail here, and
  // O_NONBLOCK keeps a FIFO without a writer from hanging the command.
  const UniqueFd fd(openat(lab.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat& st = found.status;
  if (!fd) {
    // Saved at once, because the fstatat below may overwrite errno.
    const int failure = errno;
    // A missing file is a success with present still false, not an error.
    if (failure == ENOENT) return found;
    // The access of a file that is there, never of what a link leads to,
    // which could be a file a kiosk account owns.
    if (fstatat(lab.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode)) {
      // A regular file that would not open ends here with the reason the open gave. A link or a
      // socket goes on to the type check instead, its status filled in by fstatat.
      error = file.string() + ": " + std::strerror(failure);
      return std::nullopt;
    }
  } else if (fstat(fd.Get(), &st) != 0) {
    error = file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Past this check the descriptor is open: the path on which the open failed only arrives here
  // with something that is not a regular file.
  if (!S_ISREG(st.st_mode)) {
    const char* what = S_ISLNK(st.st_mode)    ? TrLater("a symbolic link")
                       : S_ISDIR(st.st_mode)  ? TrLater("a directory")
                       : S_ISFIFO(st.st_mode) ? TrLater("a FIFO")
                                              : TrLater("a device or a socket");
    error = Fill(Tr("{1} is {2}, not a regular file: examctl replaces nothing else there; remove "
                    "it (rm {1}) and run the command again"),
                 {file.string(), Tr(what)});
    return std::nullopt;
  }
  if (const int failure = ReadOpenFileBytes(fd.Get(), found.bytes, kLargestSettingsFile);
      failure != 0) {
    error = failure == EFBIG ? Fill(Tr("{1}: larger than {2} bytes"),
                                    {file.string(), std::to_string(kLargestSettingsFile)})
                             : file.string() + ": " + std::strerror(failure);
    return std::nullopt;
  }
  found.present = true;
  return found;
}

FileAccess StationConfAccess(const LabDir& lab, const StationConfFound& found,
                             std::optional<gid_t> group, std::vector<std::string>& warnings) {
  FileAccess access;
  if (found.present) {
    // Drops the file type and the write bit for others: a status of 0100666 gives 0664.
    access.mode = found.status.st_mode & 07777 & ~static_cast<mode_t>(S_IWOTH);
    access.owner = found.status.st_uid;
    access.group = found.status.st_gid;
  } else {
    access.mode = kStationConfMode;
    access.group = lab.Status().st_gid;
  }
  // Settled before the membership test below, which must look at the group the new file will have.
  if (group) access.group = *group;
  // Its owner can change the file's mode, and so its codes, whatever the
  // mode is: a member of the group that is to read it keeps no such right,
  // nor the group the rights that owner gave it.
  const uid_t self = geteuid();
  if (access.owner != static_cast<uid_t>(-1) && access.owner != self &&
      UserInGroup(access.owner, access.group)) {
    const std::filesystem::path file = lab.Path() / kStationSettingsFile;
    warnings.push_back(Fill(
        Tr("{1} belonged to {2}, a member of its group {3}, who could change "
           "its codes; the new file belongs to {4}"),
        {file.string(), UserNameOf(access.owner), GroupNameOf(access.group), UserNameOf(self)}));
    access.owner = self;
    // The mask only takes bits away: 0664 becomes 0640, while 0600 stays 0600.
    access.mode &= kStationConfMode;
  }
  return access;
}

std::vector<std::string> StationConfWarnings(const std::filesystem::path& file, mode_t mode,
                                             gid_t group) {
  std::vector<std::string> warnings;
  // The two tests are independent, so mode 0620 gives both warnings.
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
