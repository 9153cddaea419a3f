#include "admin/core/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "admin/core/translation.h"
#include "base/file_bytes.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::string Reason(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// Why a file could not be read; ReadFileBytes refuses what is not a
// regular file with EINVAL.
std::string ReadReason(const std::filesystem::path& path, int error) {
  if (error == EINVAL) return Fill(Tr("{1}: not a regular file"), {path.string()});
  return Reason(path, error);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  if (const int failure = ReadFileBytes(path, bytes); failure != 0) {
    error = ReadReason(path, failure);
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, mode_t mode,
                         std::string& error) {
  return WriteFileAtomically(path, bytes, FileAccess{mode}, error);
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const FileAccess& access, std::string& error) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    error = Reason(dir, errno);
    return false;
  }
  const bool written =
      WriteFileAtomicallyAt(dirFd, path.filename().string(), bytes, access, path, error);
  close(dirFd);
  return written;
}

bool WriteFileAtomicallyAt(int dirFd, std::string_view name, std::string_view bytes,
                           const FileAccess& access, const std::filesystem::path& shownAs,
                           std::string& error) {
  const std::string target(name);
  std::string temporary;
  int fd = -1;
  // O_EXCL and O_NOFOLLOW: the name is a new file of our own, whatever
  // someone who may write the directory has put there.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      error = Reason(shownAs, errno);
      return false;
    }
    temporary = std::string(".").append(target).append(".");
    for (const unsigned char byte : random) temporary += kHexDigits[byte % 16];
    fd = openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0600);
    if (fd < 0 && errno != EEXIST) {
      error = Reason(shownAs.has_parent_path() ? shownAs.parent_path() : ".", errno);
      return false;
    }
  }
  if (fd < 0) {
    error = Reason(shownAs, EEXIST);
    return false;
  }
  auto fail = [&](int e) {
    error = Reason(shownAs, e);
    close(fd);
    unlinkat(dirFd, temporary.c_str(), 0);
    return false;
  };
  // The owner before the bits: a change of owner may clear some of them.
  if ((access.owner != static_cast<uid_t>(-1) || access.group != static_cast<gid_t>(-1)) &&
      fchown(fd, access.owner, access.group) != 0) {
    const int e = errno;
    fail(e);
    error = shownAs.string() + ": cannot set its owner and group: " + std::strerror(e);
    return false;
  }
  if (fchmod(fd, access.mode) != 0) return fail(errno);
  if (!WriteAll(fd, bytes)) return fail(errno == 0 ? EIO : errno);
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) {
    error = Reason(shownAs, errno);
    unlinkat(dirFd, temporary.c_str(), 0);
    return false;
  }
  if (renameat(dirFd, temporary.c_str(), dirFd, target.c_str()) != 0) {
    error = Reason(shownAs, errno);
    unlinkat(dirFd, temporary.c_str(), 0);
    return false;
  }
  // The rename itself reaches the disk with the directory.
  fsync(dirFd);
  return true;
}

mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace exam::admin
