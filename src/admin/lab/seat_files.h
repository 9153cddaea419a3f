// The seats folder of a lab as examctl reads it: the state files the
// stations keep there, read as hostile (never through a link, never
// waiting on a FIFO, at most a seat's size), and whether a station holds a
// seat, asked of its lock without taking it.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/lab/lab_files.h"
#include "records/seat_state.h"

namespace exam::admin {

// A seat's state file as found in seats/.
struct SeatFile {
  std::string address;
  std::optional<SeatState> state;
  std::string damage;  // why there is no state (English for a parse error)
};

// Reads the state of the seat whose files are named stem; now (seconds
// since 1970) is the clock against which a state dated more than a day
// ahead is damaged.
SeatFile ReadSeatFile(const LabDir& seats, const std::string& stem, long long now);

// The stems of the state files in the folder, in byte order.
std::vector<std::string> SeatStems(const LabDir& seats);

// Whether a station holds the seat: its lock file is locked by a process.
// Asked with F_GETLK, which takes no lock, so that no station ever waits
// on the asking.
bool SeatHeld(const LabDir& seats, const std::string& stem);

// The seats folder of the lab, never through a link; nothing, with the
// error printed on err, when it cannot be opened.
std::optional<LabDir> OpenSeats(const std::filesystem::path& dir, std::ostream& err);

}  // namespace exam::admin
