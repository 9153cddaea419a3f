#include "admin/core/trusted_link.h"

#include <unistd.h>

namespace exam::admin {

std::optional<uid_t> LinkOpenToOthers(const std::filesystem::path& path,
                                      const struct stat& status) {
  const auto trusted = [](uid_t owner) { return owner == 0 || owner == geteuid(); };
  if (!trusted(status.st_uid)) return status.st_uid;
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  struct stat holder {};
  if (stat(parent.c_str(), &holder) != 0) return status.st_uid;
  if (!trusted(holder.st_uid)) return holder.st_uid;
  // In a folder others may write, only the sticky bit keeps them from
  // replacing a link they do not own.
  if ((holder.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (holder.st_mode & S_ISVTX) == 0) {
    return holder.st_uid;
  }
  return std::nullopt;
}

}  // namespace exam::admin
