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
  AtomicFile file;
  if (!file.Open(path, access, error)) return false;
  file.Write(bytes);
  return file.Commit(error);
}

namespace {

// Enough to write a page or a workbook in a few calls.
constexpr std::size_t kWriteBuffer = 1 << 20;

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
}

bool AtomicFile::Open(const std::filesystem::path& path, const FileAccess& access,
                      std::string& error) {
  Discard();
  path_ = path;
  failure_ = 0;
  buffer_.clear();
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::string pattern =
      (dir / std::string(".").append(path.filename().string()).append(".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = Reason(dir, errno);
    return false;
  }
  fd_ = fd;
  temporary_ = name.data();
  // The owner before the bits: a change of owner may clear some of them.
  if ((access.owner != static_cast<uid_t>(-1) || access.group != static_cast<gid_t>(-1)) &&
      fchown(fd, access.owner, access.group) != 0) {
    error = path.string() + ": cannot set its owner and group: " + std::strerror(errno);
    Discard();
    return false;
  }
  if (fchmod(fd, access.mode) != 0) {
    error = Reason(path, errno);
    Discard();
    return false;
  }
  return true;
}

void AtomicFile::Write(std::string_view bytes) {
  if (bytes.size() >= kWriteBuffer) {
    Flush();
    if (failure_ == 0 && fd_ >= 0 && !WriteAll(fd_, bytes)) failure_ = errno == 0 ? EIO : errno;
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBuffer) Flush();
}

void AtomicFile::Flush() {
  if (failure_ == 0 && fd_ >= 0 && !buffer_.empty() && !WriteAll(fd_, buffer_)) {
    failure_ = errno == 0 ? EIO : errno;
  }
  buffer_.clear();
}

bool AtomicFile::Commit(std::string& error) {
  Flush();
  if (fd_ < 0) {
    error = Reason(path_, EBADF);
    return false;
  }
  if (failure_ != 0 || fsync(fd_) != 0) {
    error = Reason(path_, failure_ != 0 ? failure_ : errno);
    Discard();
    return false;
  }
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0 || rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = Reason(path_, errno);
    unlink(temporary_.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const std::filesystem::path dir = path_.has_parent_path() ? path_.parent_path() : ".";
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
