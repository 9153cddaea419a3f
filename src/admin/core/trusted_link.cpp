/*
 * Judges a symbolic link by its owner and by the folder holding it, and words the refusal.
 * UntrustedFolderLink takes the link's own status with lstat and hands it to LinkOpenToOthers;
 * nullopt from there means no objection.
 */
#include "admin/core/trusted_link.h"

#include <unistd.h>

#include "admin/core/system_groups.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"

namespace exam::admin {

std::optional<uid_t> LinkOpenToOthers(const std::filesystem::path& path,
                                      const struct stat& status) {
  const auto trusted = [](uid_t owner) { return owner == 0 || owner == geteuid(); };
  if (!trusted(status.st_uid)) return status.st_uid;
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  struct stat holder {};
  // A folder that cannot be examined counts against the link, and the link's owner is returned.
  if (stat(parent.c_str(), &holder) != 0) return status.st_uid;
  if (!trusted(holder.st_uid)) return holder.st_uid;
  // In a folder others may write, only the sticky bit keeps them from
  // replacing a link they do not own.
  if ((holder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (holder.st_mode & S_ISVTX) == 0) {
    return holder.st_uid;
  }
  return std::nullopt;
}

std::optional<std::string> UntrustedFolderLink(const std::filesystem::path& dir) {
  struct stat named {};
  // lstat, because stat would follow the link and never report one.
  if (lstat(dir.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return std::nullopt;
  const auto maker = LinkOpenToOthers(dir, named);
  if (!maker) return std::nullopt;
  std::error_code ignored;
  // On failure canonical gives an empty path, shown as "?" in the message.
  const std::filesystem::path target = std::filesystem::canonical(dir, ignored);
  return Fill(
      Tr("{1} is a symbolic link to {2}, which {3} could have made or replaced: "
         "examctl writes nothing through it; give the folder itself"),
      {VisibleText(dir.string()), target.empty() ? std::string("?") : VisibleText(target.string()),
       UserNameOf(*maker)});
}

}  // namespace exam::admin
