#include "app/seat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/file_bytes.h"

namespace exam {
namespace {

constexpr mode_t kSeatFileMode = 0660;  // the kiosk group writes them

bool WriteAllAt(const FileCalls& calls, int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        calls.pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A file of the seat's own, created or opened without following a link
// someone put there: such a link is removed and the file made afresh.
// shared: the group may write it whatever the umask (the lock file, which
// every account of the kiosk group opens to write).
int OpenOwnFile(int dirFd, const std::string& name, int flags, bool shared) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = openat(dirFd, name.c_str(),
                          flags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kSeatFileMode);
    if (fd >= 0) {
      struct stat st {};
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        if (shared && (st.st_mode & 0777) != kSeatFileMode) fchmod(fd, kSeatFileMode);
        return fd;
      }
      close(fd);
    } else if (errno != ELOOP) {
      return -1;
    }
    unlinkat(dirFd, name.c_str(), 0);
  }
  return -1;
}

}  // namespace

std::string ThisSeatAddress() {
  const char* ssh = std::getenv("SSH_CONNECTION");
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  const char* tty = ttyname(STDIN_FILENO);
  return SeatAddress(ssh != nullptr ? ssh : "", host, tty != nullptr ? tty : "");
}

Seat::Seat(const std::string& dir, const SeatSetting& setting, const FileCalls& calls)
    : address_(setting.seat), setting_(setting), calls_(calls), stem_(SeatFileStem(setting.seat)) {
  if (stem_.empty() || setting.off) return;
  const std::string seats = dir + "/" + std::string(kSeatsDir);
  dirFd_ = open(seats.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd_ < 0) return;
  lockFd_ = OpenOwnFile(dirFd_, stem_ + std::string(kSeatLockSuffix), O_RDWR, true);
  if (lockFd_ < 0) return;
  // A record lock, as student.rez takes: network shares carry it to the
  // server, and the kernel lets it go with the process.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(lockFd_, F_SETLK, &lock) == 0) {
    claim_ = Claim::Held;
  } else if (errno == EAGAIN || errno == EACCES) {
    claim_ = Claim::Busy;
  }
}

Seat::~Seat() {
  if (lockFd_ >= 0) close(lockFd_);
  if (dirFd_ >= 0) close(dirFd_);
}

std::string Seat::ShownName() const { return setting_.name.empty() ? address_ : setting_.name; }

SeatFound Seat::Read(long long now) const {
  SeatFound found;
  if (claim_ != Claim::Held) return found;
  const std::string name = stem_ + std::string(kSeatStateSuffix);
  const auto damaged = [&found](std::string reason) {
    found.kind = SeatFound::Damaged;
    found.reason = std::move(reason);
    return found;
  };
  const int fd = openat(dirFd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return found;
    if (errno == ELOOP) return damaged("a link");
    return damaged("cannot be read");
  }
  std::string bytes;
  const int error = ReadOpenFileBytes(fd, bytes, kLargestSeatFile);
  close(fd);
  if (error == EINVAL || error == EISDIR) return damaged("not a regular file");
  if (error == EFBIG) return damaged("larger than a seat's state can be");
  if (error != 0) return damaged("cannot be read");
  std::string reason;
  auto state = ParseSeatState(bytes, reason);
  if (!state) return damaged(reason);
  if (state->seat != address_) return damaged("the state of another seat");
  if (state->changed > now + kSeatFutureSlack) return damaged("dated ahead of the clock");
  found.kind = SeatFound::State;
  found.state = std::move(*state);
  return found;
}

bool Seat::Write(const SeatState& state, Durability durability) const noexcept {
  if (claim_ != Claim::Held) return false;
  try {
    const std::string next = stem_ + std::string(kSeatNewSuffix);
    const std::string name = stem_ + std::string(kSeatStateSuffix);
    const int fd = OpenOwnFile(dirFd_, next, O_WRONLY | O_TRUNC, false);
    if (fd < 0) return false;
    // Whole in the new file before the rename: a process killed at any
    // moment leaves the old state or the new one. The kernel writes it to
    // the disk in its time; a power cut may cost the last changes (an older
    // state, safe to start from) or leave a file that reads as damaged,
    // which holds the seat at a lock.
    const bool written = WriteAllAt(calls_, fd, FormatSeatState(state));
    const bool closed = calls_.close(fd) == 0;
    if (!written || !closed || calls_.rename(dirFd_, next.c_str(), name.c_str()) != 0) {
      unlinkat(dirFd_, next.c_str(), 0);
      return false;
    }
    // The rename reaches the disk before the record it announces does: a
    // record written must never meet, after a power cut, the state of the
    // test before it (which would give a second record).
    if (durability == Durability::Lasting) calls_.fsync(dirFd_);
    return true;
  } catch (...) {
    return false;
  }
}

void Seat::SetAside() const {
  if (claim_ != Claim::Held) return;
  const std::string name = stem_ + std::string(kSeatStateSuffix);
  const std::string aside = stem_ + std::string(kSeatDamagedSuffix);
  renameat(dirFd_, name.c_str(), dirFd_, aside.c_str());
}

void Seat::Release() {
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
  claim_ = Claim::None;
}

}  // namespace exam
