/*
 * Keeps a picture in memory of a lab's seats, its settings and today's records, and tells on each
 * refresh whether it changed. Where inotify can be relied on, events choose what to read again;
 * without it, a refresh does nothing unless the caller asks for everything. Seats and settings are
 * read again only when inode, size or times differ from those stored, while records go on from a
 * remembered offset. Holds are asked for apart from that, and Seats joins the seat files with the
 * settings into one list.
 */
#include "admin/lab/lab_follower.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <iterator>
#include <variant>

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"
#include "admin/journal/record_reader.h"
#include "admin/lab/lab_share.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

constexpr std::size_t kRecordsChunk = 64 * 1024;
// A station.conf is a few KiB; more is not read.
constexpr std::size_t kLargestSettings = 1024 * 1024;

long long Nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

// tm counts years from 1900 and months from 0, so 125, 0, 5 becomes 2025, 1, 5. The day is the one
// in the process's time zone.
RecordDay LocalDayOf(long long seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::unique_ptr<LabFollower> LabFollower::Open(const std::filesystem::path& dir, bool notify,
                                               std::ostream& err) {
  std::string error;
  auto lab = LabDir::Open(dir, error);
  if (!lab) {
    PrintError(err, error);
    return nullptr;
  }
  auto seats = OpenSeats(dir, err);
  if (!seats) return nullptr;
  std::unique_ptr<LabFollower> follower(new LabFollower(std::move(*lab), std::move(*seats)));
  if (notify) {
    std::ifstream file("/proc/self/mountinfo");
    const std::string mountinfo{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
    if (SeesOtherClientsChanges(ShareOfDirectory(follower->seats_.Fd(), mountinfo).kind)) {
      // Events tell only of changes made after the watches are added; what is there already comes
      // in through a Refresh with everything true.
      follower->StartNotify();
    }
  }
  return follower;
}

LabFollower::~LabFollower() {
  if (notifyFd_ >= 0) close(notifyFd_);
}

// Any failure leaves notifyFd_ as it was, and the follower then depends on full refreshes.
void LabFollower::StartNotify() {
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  // The folders as opened, through their descriptors: no link swapped in
  // since is followed.
  const auto watch = [fd](int dirFd, uint32_t mask) {
    const std::string path = "/proc/self/fd/" + std::to_string(dirFd);
    return inotify_add_watch(fd, path.c_str(), mask | IN_ONLYDIR);
  };
  const uint32_t changes =
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB;
  const int seatsWatch = watch(seats_.Fd(), changes);
  const int labWatch = watch(lab_.Fd(), changes);
  // Both watches or none: with one alone, changes in the other folder would go unnoticed while
  // notifyFd_ says that events are enough.
  if (seatsWatch < 0 || labWatch < 0) {
    close(fd);
    return;
  }
  // Only this watch is remembered; DrainEvents takes an event from any other watch as the lab
  // folder's.
  seatsWatch_ = seatsWatch;
  notifyFd_ = fd;
}

void LabFollower::DrainEvents(std::set<std::string>& stems, bool& settings, bool& records,
                              bool& everything) {
  // Aligned so that events can be read in place. The buffer must hold at least one event with the
  // longest file name, or read fails.
  alignas(inotify_event) std::array<char, 16 * 1024> buffer{};
  for (;;) {
    const ssize_t n = read(notifyFd_, buffer.data(), buffer.size());
    // The descriptor does not block, so an empty queue makes read fail, which ends the loop.
    if (n <= 0) return;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // The name follows the header and len counts its padding: a 16-byte header with len 16 moves
      // on by 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        everything = true;
        continue;
      }
      // The view ends at the first null, which drops the padding.
      const std::string_view name = event->len > 0 ? std::string_view(event->name) : "";
      if (event->wd == seatsWatch_) {
        if (name.ends_with(kSeatStateSuffix)) {
          // A set, so several events on one seat file lead to a single read.
          stems.emplace(name.substr(0, name.size() - kSeatStateSuffix.size()));
        }
      } else if (name == kStationSettingsFile) {
        settings = true;
      } else if (name == kResultsFile) {
        records = true;
      }
    }
  }
}

// Returns whether the picture changed. A file that is gone or cannot be looked at is forgotten,
// which counts as a change only if it was known.
bool LabFollower::ReadSeat(const std::string& stem, long long now) {
  std::string error;
  const auto entry = InspectLabEntry(seats_, stem + std::string(kSeatStateSuffix), error);
  if (!entry || entry->type == EntryType::kMissing) return seatFiles_.erase(stem) > 0;
  struct stat st = entry->status;
  if (notifyFd_ < 0 && entry->type == EntryType::kRegular) {
    // On a share, opening the file is what has its client ask the server
    // for the file as it is now (close-to-open); a look at its name alone
    // may be answered from the client's cache.
    const UniqueFd fd =
        OpenLabFile(seats_, stem + std::string(kSeatStateSuffix), O_RDONLY, 0, error);
    // If the open fails, st keeps what the look at the name gave.
    if (fd.Get() >= 0) fstat(fd.Get(), &st);
  }
  const Version version{st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
  auto found = seatFiles_.find(stem);
  if (found != seatFiles_.end() && found->second.version == version) return false;
  Seat& seat = seatFiles_[stem];
  // The version was taken before the contents are read, so a file replaced in between differs from
  // it at the next look and is read again.
  seat.version = version;
  seat.file = ReadSeatFile(seats_, stem, now);
  seat.held = SeatHeld(seats_, stem);
  return true;
}

bool LabFollower::ReadSettings() {
  std::string error;
  const auto entry = InspectLabEntry(lab_, kStationSettingsFile, error);
  Version version;
  if (entry && entry->type != EntryType::kMissing) {
    version = {entry->status.st_ino, entry->status.st_size, Nanoseconds(entry->status.st_mtim),
               Nanoseconds(entry->status.st_ctim)};
  }
  if (version == settingsVersion_) return false;
  // Stored before the file is read, so a file that is refused is not tried again until it changes.
  settingsVersion_ = version;
  // The old settings go first: a file that cannot be read or parsed leaves a problem and no seats,
  // not the seats of its former contents.
  settings_.clear();
  settingsProblem_.clear();
  // A missing file keeps the default version; a negative size is taken as its sign, since no real
  // file has one.
  if (version.size < 0) return true;
  const auto bytes = ReadLabFile(lab_, kStationSettingsFile, error, kLargestSettings);
  if (!bytes) {
    settingsProblem_ = error;
    return true;
  }
  auto parsed = ParseStationSettings(*bytes, lab_.Shown(kStationSettingsFile).string());
  if (auto* settings = std::get_if<StationSettings>(&parsed)) {
    settings_ = std::move(settings->seats);
  } else {
    settingsProblem_ = std::get<SettingsError>(parsed).message;
  }
  return true;
}

// Reads on from recordsRead_, the end of the last whole line taken, and keeps only today's
// entries. A file that cannot be opened empties the list.
bool LabFollower::ReadRecords(long long now) {
  const RecordDay today = LocalDayOf(now);
  std::string error;
  UniqueFd fd = OpenLabFile(lab_, kResultsFile, O_RDONLY, 0, error);
  struct stat st {};
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0) {
    const bool had = !records_.empty();
    records_.clear();
    recordsRead_ = 0;
    recordsVersion_ = {};
    return had;
  }
  bool changed = false;
  // A file replaced or cut, or a new day: read from its start again.
  if (st.st_ino != recordsVersion_.inode || st.st_size < recordsRead_ || !(today == recordsDay_)) {
    // Dropping records counts as a change even if the second reading brings the same ones back.
    changed = !records_.empty();
    records_.clear();
    recordsRead_ = 0;
  }
  recordsVersion_.inode = st.st_ino;
  recordsDay_ = today;
  if (st.st_size == recordsRead_) return changed;
  ResultsVisitor visitor;
  visitor.entry = [this, &today, &changed](const ResultEntry& entry) {
    if (entry.year != today.year || entry.month != today.month || entry.day != today.day) return;
    records_.push_back({entry.surname, entry.group, entry.test, entry.mark});
    changed = true;
  };
  // A damaged line adds no record and does not count as a change.
  visitor.damaged = [](const DamagedLine&) {};
  ResultRecordReader reader(visitor);
  std::string carry;
  std::string chunk(kRecordsChunk, '\0');
  off_t at = recordsRead_;
  off_t complete = recordsRead_;  // where the last whole line read ends
  for (;;) {
    const ssize_t n = pread(fd.Get(), chunk.data(), chunk.size(), at);
    if (n <= 0) break;
    at += n;
    carry.append(chunk.data(), static_cast<std::size_t>(n));
    // Only whole lines are fed, as a station may be in the middle of appending one. From offset
    // 1000, the bytes "abc\nde" feed four bytes and set complete to 1004; "de" waits in carry for
    // the next chunk.
    const std::size_t end = carry.rfind('\n');
    if (end == std::string::npos) continue;
    reader.Feed(std::string_view(carry).substr(0, end + 1));
    complete += static_cast<off_t>(end + 1);
    carry.erase(0, end + 1);
  }
  reader.Finish();
  // Not at, which may lie past an unfinished line: in the example that would be 1006, and the next
  // call would start inside the line.
  recordsRead_ = complete;
  return changed;
}

bool LabFollower::Refresh(bool everything, long long now) {
  std::set<std::string> stems;
  bool settings = everything;
  bool records = everything;
  if (notifyFd_ >= 0) DrainEvents(stems, settings, records, everything);
  bool changed = false;
  // The call stands on the right of |=, so it runs even when changed is already true; a
  // short-circuiting || would skip reads.
  if (settings) changed |= ReadSettings();
  if (records) changed |= ReadRecords(now);
  if (everything) {
    const auto present = SeatStems(seats_);
    for (const std::string& stem : present) changed |= ReadSeat(stem, now);
    // Those gone since.
    for (auto it = seatFiles_.begin(); it != seatFiles_.end();) {
      // binary_search needs the stems in sorted order, so this relies on SeatStems returning them
      // so.
      if (!std::binary_search(present.begin(), present.end(), it->first)) {
        it = seatFiles_.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
  } else {
    for (const std::string& stem : stems) changed |= ReadSeat(stem, now);
  }
  return changed;
}

// ReadSeat asks for the hold only when the file's version has changed, so this asks again for each
// known seat.
bool LabFollower::CheckHolds() {
  bool changed = false;
  for (auto& [stem, seat] : seatFiles_) {
    const bool held = SeatHeld(seats_, stem);
    changed |= held != seat.held;
    seat.held = held;
  }
  return changed;
}

std::vector<SeatSight> LabFollower::Seats() const {
  std::vector<SeatSight> seats;
  // An upper bound: a seat with both a file and a setting gives one entry.
  seats.reserve(seatFiles_.size() + settings_.size());
  std::set<std::string> listed;
  for (const auto& [stem, seat] : seatFiles_) {
    SeatSight sight;
    // The address comes from the file's contents, not from its stem, and is what settings are
    // matched by.
    sight.address = seat.file.address;
    const SeatSetting setting = SeatSettingOf(settings_, sight.address);
    sight.name = Cp866ToUtf8(setting.name);
    sight.state = seat.file.state;
    sight.damage = seat.file.damage;
    sight.held = seat.held;
    listed.insert(sight.address);
    seats.push_back(std::move(sight));
  }
  // The seats station.conf names and no station has sat at yet.
  for (const SeatSetting& setting : settings_) {
    // off hides only a seat without a file; one with a file was listed above whatever its setting
    // says. Files for A and B with settings for B and C give A, B and C.
    if (setting.off || listed.contains(setting.seat)) continue;
    SeatSight sight;
    sight.address = setting.seat;
    sight.name = Cp866ToUtf8(setting.name);
    seats.push_back(std::move(sight));
  }
  return seats;
}

}  // namespace exam::admin
