// The lab as `lab watch` follows it: the seats' state files, whether a
// station holds each seat, the seats station.conf names, and today's
// records of student.rez. On a local file system inotify says which files
// changed; on a network share, where no client is told of another's
// changes, every file is looked at again (and read only when its size,
// time or inode changed). It writes nothing and takes no lock.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "admin/lab/lab_files.h"
#include "admin/lab/seat_files.h"
#include "admin/lab/watch_view.h"
#include "records/station_settings.h"

namespace exam::admin {

// A day as the records date it.
struct RecordDay {
  int year = 0, month = 0, day = 0;
  bool operator==(const RecordDay&) const = default;
};

// The local day of a time (seconds since 1970).
RecordDay LocalDayOf(long long seconds);

class LabFollower {
 public:
  // Opens the lab and its seats folder; nothing, with the error printed on
  // err, when either cannot be opened. With notify, a local file system
  // is followed through inotify.
  static std::unique_ptr<LabFollower> Open(const std::filesystem::path& dir, bool notify,
                                           std::ostream& err);
  ~LabFollower();
  LabFollower(const LabFollower&) = delete;
  LabFollower& operator=(const LabFollower&) = delete;

  // The inotify descriptor to wait on; -1 when the lab is read again on a
  // timer instead.
  int NotifyFd() const { return notifyFd_; }

  // Reads again what has changed: every file with everything (the first
  // time, and on a timer where there is no inotify), otherwise the files
  // inotify named since the last call. now is the clock a state dated
  // ahead is judged by and today's records are chosen by. Returns whether
  // anything changed.
  bool Refresh(bool everything, long long now);

  // Asks each seat's lock whether a station holds it. Returns whether any
  // answer changed.
  bool CheckHolds();

  // The seats: those with a state file and those station.conf names.
  std::vector<SeatSight> Seats() const;
  const std::vector<TodayRecord>& Records() const { return records_; }
  // Why station.conf could not be read (its seat names are then missing);
  // empty when it could.
  const std::string& SettingsProblem() const { return settingsProblem_; }

 private:
  LabFollower(LabDir lab, LabDir seats) : lab_(std::move(lab)), seats_(std::move(seats)) {}

  // What identifies a version of a file: a new one, or one changed.
  struct Version {
    ino_t inode = 0;
    off_t size = -1;
    long long mtime = 0;  // nanoseconds
    long long ctime = 0;
    bool operator==(const Version&) const = default;
  };
  struct Seat {
    Version version;
    SeatFile file;
    bool held = false;
  };

  void StartNotify();
  // The names inotify reported since the last call; everything when its
  // queue overflowed.
  void DrainEvents(std::set<std::string>& stems, bool& settings, bool& records, bool& everything);
  bool ReadSeat(const std::string& stem, long long now);
  bool ReadSettings();
  bool ReadRecords(long long now);

  LabDir lab_;
  LabDir seats_;
  int notifyFd_ = -1;
  int seatsWatch_ = -1;                    // inotify's watch of the seats folder
  std::map<std::string, Seat> seatFiles_;  // by stem
  Version settingsVersion_;
  SeatSettings settings_;
  std::string settingsProblem_;
  // student.rez, read on from where the last complete line ended.
  Version recordsVersion_;
  off_t recordsRead_ = 0;
  RecordDay recordsDay_;
  std::vector<TodayRecord> records_;
};

}  // namespace exam::admin
