/*
 * Turns the files of a lab's seats folder into values the seat commands can print or act on. Files
 * are known by stem: SeatStems yields the stems, and ReadSeatFile and SeatHeld add the state or
 * lock suffix. Nothing is kept between calls, so a file may change or vanish between the listing
 * and the read.
 */
#include "admin/lab/seat_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"

namespace exam::admin {

SeatFile ReadSeatFile(const LabDir& seats, const std::string& stem, long long now) {
  SeatFile file;
  file.address = SeatAddressOfStem(stem).value_or(stem);
  std::string error;
  const auto entry = InspectLabEntry(seats, stem + std::string(kSeatStateSuffix), error);
  // A missing file ends here too, its type not being kRegular; a failed inspection falls through,
  // and the read below supplies the reason.
  if (entry && entry->type != EntryType::kRegular) {
    file.damage = Fill(Tr("it is {1}"), {EntryTypeText(*entry)});
    return file;
  }
  const auto bytes =
      ReadLabFile(seats, stem + std::string(kSeatStateSuffix), error, kLargestSeatFile);
  if (!bytes) {
    file.damage = error;
    return file;
  }
  std::string reason;
  file.state = ParseSeatState(*bytes, reason);
  if (!file.state) {
    file.damage = reason;
  } else if (file.state->seat != file.address) {
    file.damage = Tr("it holds the state of another seat");
    file.state.reset();
  } else if (file.state->changed > now + kSeatFutureSlack) {
    // changed counts local wall-clock seconds, now does not, so the slack also has to cover the
    // zone offset.
    file.damage = Tr("it is dated more than a day ahead of this computer's clock");
    file.state.reset();
  }
  return file;
}

std::vector<std::string> SeatStems(const LabDir& seats) {
  std::vector<std::string> stems;
  // The folder opened anew, so that a share's client asks its server for
  // the folder as it is now.
  const int fd = openat(seats.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return stems;
  // fdopendir takes over fd: closedir then closes it, and only a failed fdopendir leaves that to
  // close.
  if (DIR* listing = fdopendir(fd)) {
    while (const dirent* item = readdir(listing)) {
      const std::string_view name = item->d_name;
      if (name.ends_with(kSeatStateSuffix)) {
        stems.emplace_back(name.substr(0, name.size() - kSeatStateSuffix.size()));
      }
    }
    closedir(listing);
  } else {
    close(fd);
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

bool SeatHeld(const LabDir& seats, const std::string& stem) {
  std::string error;
  const UniqueFd lock = OpenLabFile(seats, stem + std::string(kSeatLockSuffix), O_RDONLY, 0, error);
  if (lock.Get() < 0) return false;
  struct flock asked {};
  // A write lock conflicts with any lock of another process; the kernel sets l_type to F_UNLCK
  // when nothing would block it.
  asked.l_type = F_WRLCK;
  asked.l_whence = SEEK_SET;
  if (fcntl(lock.Get(), F_GETLK, &asked) != 0) return false;
  return asked.l_type != F_UNLCK;
}

std::optional<LabDir> OpenSeats(const std::filesystem::path& dir, std::ostream& err) {
  std::string error;
  auto seats = LabDir::Open(dir / kSeatsDir, error, false);
  if (!seats) {
    PrintError(
        err, Fill(Tr("{1}; lab init makes it (see examctl lab check {2})"), {error, dir.string()}));
  }
  return seats;
}

}  // namespace exam::admin
