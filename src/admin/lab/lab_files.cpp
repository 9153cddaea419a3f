/*
 * Opens a lab directory once and reaches the names in it relative to that descriptor, so a path
 * renamed or replaced later does not move the work elsewhere. A name is looked at without
 * following a link; a file is opened first and its type then checked on the open descriptor, and
 * reading builds on that. Failures come back as an empty result or false, with the reason in
 * error.
 */
#include "admin/lab/lab_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "admin/core/translation.h"
#include "admin/core/trusted_link.h"
#include "admin/core/visible_text.h"
#include "base/file_bytes.h"

namespace exam::admin {
namespace {

std::string Reason(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

EntryType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::kRegular;
  if (S_ISDIR(mode)) return EntryType::kDirectory;
  if (S_ISLNK(mode)) return EntryType::kLink;
  if (S_ISFIFO(mode)) return EntryType::kFifo;
  if (S_ISSOCK(mode)) return EntryType::kSocket;
  // Character and block devices both end here.
  return EntryType::kDevice;
}

// What a link holds, as it holds it.
std::string LinkText(int dirFd, const char* name) {
  std::vector<char> buffer(4096);
  // readlinkat writes no terminating null, so the text is built from the count it returns; a
  // target longer than the buffer is cut to 4096 bytes.
  const ssize_t n = readlinkat(dirFd, name, buffer.data(), buffer.size());
  if (n < 0) return "?";
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::optional<LabDir> LabDir::Open(const std::filesystem::path& dir, std::string& error,
                                   bool followLink) {
  UniqueFd fd(
      open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW)));
  if (!fd) {
    error = Reason(dir, errno);
    return std::nullopt;
  }
  LabDir lab(dir, std::move(fd));
  // Taken from the descriptor, so the status belongs to the directory that was opened even if the
  // path names another by now.
  if (fstat(lab.Fd(), &lab.status_) != 0) {
    error = Reason(dir, errno);
    return std::nullopt;
  }
  struct stat named {};
  if (lstat(dir.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
    std::error_code ignored;
    lab.linkTarget_ = std::filesystem::canonical(dir, ignored);
    // canonical gives an empty path when it fails; the link's own text then stands in for the
    // resolved one.
    if (lab.linkTarget_.empty()) lab.linkTarget_ = LinkText(AT_FDCWD, dir.c_str());
  }
  return lab;
}

std::optional<LabDir> LabDir::OpenToWrite(const std::filesystem::path& dir, std::string& error) {
  if (auto refusal = UntrustedFolderLink(dir)) {
    error = std::move(*refusal);
    return std::nullopt;
  }
  struct stat named {};
  // A name that is no link at this look is opened with O_NOFOLLOW, so if it becomes a link between
  // the two calls the open fails.
  return Open(dir, error, lstat(dir.c_str(), &named) == 0 && S_ISLNK(named.st_mode));
}

std::filesystem::path LabDir::Shown(std::string_view name) const {
  // Works on the text alone, without touching the disk: "./lab" and "station.conf" give
  // "lab/station.conf".
  return (path_ / name).lexically_normal();
}

std::optional<LabEntry> InspectLabEntry(const LabDir& dir, std::string_view name,
                                        std::string& error) {
  const std::string file(name);
  LabEntry entry;
  if (fstatat(dir.Fd(), file.c_str(), &entry.status, AT_SYMLINK_NOFOLLOW) != 0) {
    // A name that is not there is an answer, not a failure: the entry goes back as kMissing and
    // error stays untouched.
    if (errno == ENOENT) return entry;
    error = Reason(dir.Shown(name), errno);
    return std::nullopt;
  }
  entry.type = TypeOf(entry.status.st_mode);
  if (entry.type == EntryType::kLink) entry.linkTarget = LinkText(dir.Fd(), file.c_str());
  return entry;
}

std::string EntryTypeText(const LabEntry& entry) {
  switch (entry.type) {
    case EntryType::kMissing:
      return Tr("missing");
    case EntryType::kRegular:
      return Tr("a regular file");
    case EntryType::kDirectory:
      return Tr("a directory");
    case EntryType::kLink:
      return Fill(Tr("a symbolic link to {1}"), {VisibleText(entry.linkTarget)});
    case EntryType::kFifo:
      return Tr("a FIFO");
    case EntryType::kDevice:
      return Tr("a device");
    case EntryType::kSocket:
      return Tr("a socket");
  }
  return {};
}

UniqueFd OpenLabFile(const LabDir& dir, std::string_view name, int flags, mode_t mode,
                     std::string& error) {
  const std::string file(name);
  // With O_NONBLOCK a FIFO opened to read returns at once and is refused by the type check below;
  // opened to write with no reader, it fails here.
  UniqueFd fd(openat(dir.Fd(), file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd) {
    // Saved first, because the calls made by InspectLabEntry can overwrite errno.
    const int e = errno;
    // A link refused by O_NOFOLLOW, a FIFO nothing reads opened to write, a
    // directory: named for what they are.
    std::string ignored;
    const auto entry = InspectLabEntry(dir, name, ignored);
    if (entry && entry->type != EntryType::kRegular && entry->type != EntryType::kMissing) {
      error = Fill(Tr("{1} is {2}, not a regular file"),
                   {dir.Shown(name).string(), EntryTypeText(*entry)});
      return {};
    }
    error = Reason(dir.Shown(name), e);
    return {};
  }
  LabEntry entry;
  // The type comes from the open file, since the name may lead to something else by now.
  if (fstat(fd.Get(), &entry.status) != 0) {
    error = Reason(dir.Shown(name), errno);
    return {};
  }
  entry.type = TypeOf(entry.status.st_mode);
  if (entry.type != EntryType::kRegular) {
    error = Fill(Tr("{1} is {2}, not a regular file"),
                 {dir.Shown(name).string(), EntryTypeText(entry)});
    return {};
  }
  return fd;
}

std::optional<std::string> ReadLabFile(const LabDir& dir, std::string_view name, std::string& error,
                                       std::size_t maxBytes) {
  const UniqueFd fd = OpenLabFile(dir, name, O_RDONLY, 0, error);
  if (!fd) return std::nullopt;
  std::string bytes;
  // The result is 0 or an errno value; EFBIG is reported as the limit being passed, with the limit
  // in the message.
  if (const int failure = ReadOpenFileBytes(fd.Get(), bytes, maxBytes); failure != 0) {
    error = failure == EFBIG ? Fill(Tr("{1}: larger than {2} bytes"),
                                    {dir.Shown(name).string(), std::to_string(maxBytes)})
                             : Reason(dir.Shown(name), failure);
    return std::nullopt;
  }
  return bytes;
}

// A user id of -1 keeps the owner. If the group cannot be changed, the mode is left alone; if only
// the mode fails, the new group stays.
bool SetOpenFileAccess(int fd, gid_t group, mode_t mode, const std::filesystem::path& shownAs,
                       std::string& error) {
  // The group before the bits: a change of group may clear some of them.
  if ((group != static_cast<gid_t>(-1) && fchown(fd, static_cast<uid_t>(-1), group) != 0) ||
      fchmod(fd, mode) != 0) {
    error = Reason(shownAs, errno);
    return false;
  }
  return true;
}

}  // namespace exam::admin
