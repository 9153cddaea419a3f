// Whether root may follow a symbolic link someone else could have made:
// a kiosk account that can write a folder can leave a link there that
// leads anywhere, and a file root then writes or changes through it lands
// where the link leads.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace exam::admin {

// Who could have made or replaced the symbolic link at path (status is
// its lstat): its owner when that is neither root nor the running user,
// else the owner of the folder holding it when that is neither, or when
// others may write that folder without its sticky bit. Nothing when only
// root or the running user could have put it there.
std::optional<uid_t> LinkOpenToOthers(const std::filesystem::path& path, const struct stat& status);

// Why examctl writes nothing into the folder dir: it is a symbolic link
// that someone other than root or the running user could have made or
// replaced. Nothing when dir is no link, or one only they could have put
// there.
std::optional<std::string> UntrustedFolderLink(const std::filesystem::path& dir);

}  // namespace exam::admin
