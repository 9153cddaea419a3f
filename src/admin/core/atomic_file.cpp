#include "admin/core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "admin/core/translation.h"
#include "base/file_bytes.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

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
  std::string pattern = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason(dir, errno);
    return false;
  }
  const std::string temporary(name.data());
  auto fail = [&](int e) {
    error = Reason(path, e);
    close(fd);
    unlink(temporary.c_str());
    return false;
  };
  // The owner before the bits: a change of owner may clear some of them.
  if ((access.owner != static_cast<uid_t>(-1) || access.group != static_cast<gid_t>(-1)) &&
      fchown(fd, access.owner, access.group) != 0) {
    const int e = errno;
    fail(e);
    error = path.string() + ": cannot set its owner and group: " + std::strerror(e);
    return false;
  }
  if (fchmod(fd, access.mode) != 0) return fail(errno);
  if (!WriteAll(fd, bytes)) return fail(errno == 0 ? EIO : errno);
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) {
    error = Reason(path, errno);
    unlink(temporary.c_str());
    return false;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason(path, errno);
    unlink(temporary.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace exam::admin
