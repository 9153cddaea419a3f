// A lab directory's files as examctl reaches them when it changes or
// checks a lab: through one descriptor of the directory, never following a
// link it did not make and never waiting on a FIFO. A kiosk account that can
// write the directory (a lab made as its home, say) can put a link, a FIFO
// or a device where a station's file belongs; root running examctl there
// must not change, read or hang on what that leads to.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "admin/core/unique_fd.h"

namespace exam::admin {

// A lab directory, opened once.
class LabDir {
 public:
  // Opens dir. A dir that is a symbolic link is followed (a lab may be
  // reached through one), and LinkTarget says where it leads; with
  // followLink false it is refused instead, so that a link put in place of
  // a directory just looked at is not followed. Nothing when it cannot be
  // opened or is no directory, with the reason in error.
  static std::optional<LabDir> Open(const std::filesystem::path& dir, std::string& error,
                                    bool followLink = true);
  // Opens dir to write in it, as every writer opens its folder: a link
  // someone other than root or the running user could have made or
  // replaced is refused, and a directory that has turned into a link since
  // that look is not followed.
  static std::optional<LabDir> OpenToWrite(const std::filesystem::path& dir, std::string& error);

  int Fd() const { return fd_.Get(); }
  // The directory as it was named, for messages and the commands they give.
  const std::filesystem::path& Path() const { return path_; }
  // dir/name as messages show it.
  std::filesystem::path Shown(std::string_view name) const;
  // The directory a link named as the lab leads to; empty when it is none.
  const std::filesystem::path& LinkTarget() const { return linkTarget_; }
  // The directory's own status.
  const struct stat& Status() const { return status_; }

 private:
  LabDir(std::filesystem::path path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

  std::filesystem::path path_;
  UniqueFd fd_;
  std::filesystem::path linkTarget_;
  struct stat status_ {};
};

enum class EntryType { kMissing, kRegular, kDirectory, kLink, kFifo, kDevice, kSocket };

// A name in the lab as it is there, a link not followed.
struct LabEntry {
  EntryType type = EntryType::kMissing;
  struct stat status {};
  std::string linkTarget;  // what a link holds
};

// Nothing when the name cannot be looked at (the directory cannot be
// searched), with the reason in error.
std::optional<LabEntry> InspectLabEntry(const LabDir& dir, std::string_view name,
                                        std::string& error);

// What the entry is, for a message: "a symbolic link to /etc/passwd", "a
// FIFO", "a device", "a directory", "a socket", in the user's language.
std::string EntryTypeText(const LabEntry& entry);

// Opens the regular file name in the lab with flags (O_RDONLY, O_WRONLY,
// O_CREAT, ...; mode for a file it creates): a link is not followed, a FIFO
// not waited on, and anything but a regular file is refused with a message
// that names it.
UniqueFd OpenLabFile(const LabDir& dir, std::string_view name, int flags, mode_t mode,
                     std::string& error);

// The bytes of the regular file name in the lab, as OpenLabFile opens it; a
// file of more than maxBytes is refused.
std::optional<std::string> ReadLabFile(
    const LabDir& dir, std::string_view name, std::string& error,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Gives the open file its group (-1: kept) and its mode; the file, not a
// name that might lead elsewhere by now.
bool SetOpenFileAccess(int fd, gid_t group, mode_t mode, const std::filesystem::path& shownAs,
                       std::string& error);

}  // namespace exam::admin
