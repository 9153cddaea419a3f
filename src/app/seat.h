// The seat the station runs on: its address, its state file in the lab's
// "seats" folder, and the lock that holds the seat while the process lives
// (a record lock on the seat's lock file, let go by the kernel however the
// process ends; the station opens that file once, so no other close lets
// it go early). Without a "seats" folder, for a seat turned off in station.conf or
// one another station holds, there is no seat and nothing is written.
#pragma once

#include <string>

#include "base/file_calls.h"
#include "records/seat_state.h"
#include "records/station_settings.h"

namespace exam {

// The address of the seat this process sits at: SSH_CONNECTION's client,
// otherwise host:tty of standard input.
std::string ThisSeatAddress();

// What was found in the seat's state file when the station started.
struct SeatFound {
  enum Kind { Missing, State, Damaged } kind = Missing;
  SeatState state;
  std::string reason;  // English, for Damaged
};

class Seat {
 public:
  enum class Claim {
    None,  // no seat: no "seats" folder, turned off, no address, not usable
    Held,  // this station holds the seat
    Busy,  // another station holds it
  };

  // Takes the seat at address in dir/seats; calls are the system calls its
  // state is written with.
  Seat(const std::string& dir, const SeatSetting& setting,
       const FileCalls& calls = SystemFileCalls());
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  Claim Claimed() const { return claim_; }
  const std::string& Address() const { return address_; }
  // The seat's name as the station shows it (CP866): its name in
  // station.conf or its address.
  std::string ShownName() const;

  // The state the seat was left in; now is the station's clock (seconds
  // since 1970), against which a state dated far ahead is damaged.
  SeatFound Read(long long now) const;

  // Replaces the state in one step: a new file written whole and renamed
  // over the old one. False when any step failed; the old state is then as
  // it was. Nothing without a held seat. A state that announces a record
  // (lasting) has the folder flushed after the rename, so that the rename
  // is on the disk before the record is; any other state lost in a power
  // cut leaves an older one, which is safe to start from, and a file the
  // cut left half written reads as damaged, which holds the seat at a lock.
  enum class Durability { Plain, Lasting };
  bool Write(const SeatState& state, Durability durability = Durability::Plain) const noexcept;

  // Moves a damaged state aside (".damaged"), so that the next start finds
  // none and examctl can still show it.
  void SetAside() const;

  // Gives the seat up: nothing more is written (a station that found it
  // busy, or whose supervisor has let it go).
  void Release();

 private:
  std::string address_;
  SeatSetting setting_;
  const FileCalls& calls_;
  std::string stem_;
  int dirFd_ = -1;
  int lockFd_ = -1;
  Claim claim_ = Claim::None;
};

}  // namespace exam
