#include "admin/core/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "admin/core/translation.h"
#include "admin/core/trusted_link.h"
#include "admin/core/visible_text.h"
#include "base/file_bytes.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

std::string Reason(const std::filesystem::path& path, int error) {
  return path.string() + ": " + std::strerror(error);
}

// The folder a file is written in, opened as named: a folder named by a
// symbolic link that someone other than root or the running user could
// have made or replaced (a kiosk account's LAB/out leading to a web
// server's folder, say) is refused, and a folder that turns into a link
// after that look is not followed. -1 with the reason in error.
int OpenOutputFolder(const std::filesystem::path& dir, std::string& error) {
  if (auto refusal = UntrustedFolderLink(dir)) {
    error = std::move(*refusal);
    return -1;
  }
  struct stat named {};
  const bool link = lstat(dir.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
  if (fd < 0) error = Reason(dir, errno);
  return fd;
}

}  // namespace

std::string ReadFailureReason(const std::filesystem::path& path, int error) {
  if (error == EINVAL) return Fill(Tr("{1}: not a regular file"), {path.string()});
  return Reason(path, error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  if (const int failure = ReadFileBytes(path, bytes); failure != 0) {
    error = ReadFailureReason(path, failure);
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

bool WriteFileAtomicallyAt(int dirFd, std::string_view name, std::string_view bytes,
                           const FileAccess& access, const std::filesystem::path& shownAs,
                           std::string& error) {
  AtomicFile file;
  if (!file.OpenAt(dirFd, name, access, shownAs, error)) return false;
  file.Write(bytes);
  return file.Commit(error);
}

namespace {

// Enough to write a page or a workbook in a few calls.
constexpr std::size_t kWriteBuffer = 1 << 20;

// Why name may not be replaced, or nothing when it may: only a regular
// file, a symbolic link that leads to one or to nothing, or no file at all
// is. A rename over a device (-o /dev/null, run as root) would put the new
// file in the device's place, and one over /dev/stdout the link's.
std::optional<std::string> NotReplaceable(int dirFd, const std::string& name,
                                          const std::filesystem::path& shownAs) {
  struct stat entry {};
  // Missing, or not to be looked at: the temporary file or the rename tells.
  if (fstatat(dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISREG(entry.st_mode)) return std::nullopt;
  std::string kind;
  if (S_ISLNK(entry.st_mode)) {
    struct stat target {};
    if (fstatat(dirFd, name.c_str(), &target, 0) != 0 || S_ISREG(target.st_mode)) {
      return std::nullopt;
    }
    std::string leads(PATH_MAX, '\0');
    const ssize_t length = readlinkat(dirFd, name.c_str(), leads.data(), leads.size());
    leads.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    kind = Fill(Tr("a symbolic link to {1}"), {VisibleText(leads)});
  } else {
    kind = Tr(S_ISDIR(entry.st_mode)    ? TrLater("a directory")
              : S_ISFIFO(entry.st_mode) ? TrLater("a FIFO")
                                        : TrLater("a device or a socket"));
  }
  return Fill(Tr("{1} is {2}, not a regular file"), {shownAs.string(), kind});
}

}  // namespace

AtomicFile::~AtomicFile() {
  Discard();
  if (ownDirFd_ >= 0) close(ownDirFd_);
}

void AtomicFile::Discard() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlinkat(dirFd_, temporary_.c_str(), 0);
}

bool AtomicFile::Open(const std::filesystem::path& path, const FileAccess& access,
                      std::string& error) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  if (ownDirFd_ >= 0) close(ownDirFd_);
  ownDirFd_ = OpenOutputFolder(dir, error);
  if (ownDirFd_ < 0) return false;
  return OpenAt(ownDirFd_, path.filename().string(), access, path, error);
}

bool AtomicFile::OpenAt(int dirFd, std::string_view name, const FileAccess& access,
                        const std::filesystem::path& shownAs, std::string& error) {
  Discard();
  dirFd_ = dirFd;
  target_ = name;
  shownAs_ = shownAs;
  failure_ = 0;
  buffer_.clear();
  if (auto refused = NotReplaceable(dirFd, target_, shownAs)) {
    error = std::move(*refused);
    return false;
  }
  // O_EXCL and O_NOFOLLOW: the name is a new file of our own, whatever
  // someone who may write the directory has put there.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    unsigned char random[6] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      error = Reason(shownAs, errno);
      return false;
    }
    temporary_ = std::string(".").append(target_).append(".");
    for (const unsigned char byte : random) temporary_ += kHexDigits[byte % 16];
    fd_ = openat(dirFd, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 0600);
    if (fd_ < 0 && errno != EEXIST) {
      error = Reason(shownAs.has_parent_path() ? shownAs.parent_path() : ".", errno);
      return false;
    }
  }
  if (fd_ < 0) {
    error = Reason(shownAs, EEXIST);
    return false;
  }
  // The owner before the bits: a change of owner may clear some of them.
  if ((access.owner != static_cast<uid_t>(-1) || access.group != static_cast<gid_t>(-1)) &&
      fchown(fd_, access.owner, access.group) != 0) {
    error = shownAs.string() + ": cannot set its owner and group: " + std::strerror(errno);
    Discard();
    return false;
  }
  if (fchmod(fd_, access.mode) != 0) {
    error = Reason(shownAs, errno);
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
    error = Reason(shownAs_, EBADF);
    return false;
  }
  if (failure_ != 0 || fsync(fd_) != 0) {
    error = Reason(shownAs_, failure_ != 0 ? failure_ : errno);
    Discard();
    return false;
  }
  const int closed = close(fd_);
  fd_ = -1;
  // Looked at again: the name may have changed hands since Open.
  if (auto refused = closed == 0 ? NotReplaceable(dirFd_, target_, shownAs_) : std::nullopt) {
    error = std::move(*refused);
    unlinkat(dirFd_, temporary_.c_str(), 0);
    return false;
  }
  if (closed != 0 || renameat(dirFd_, temporary_.c_str(), dirFd_, target_.c_str()) != 0) {
    error = Reason(shownAs_, errno);
    unlinkat(dirFd_, temporary_.c_str(), 0);
    return false;
  }
  // The rename itself reaches the disk with the directory.
  fsync(dirFd_);
  return true;
}

mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace exam::admin
