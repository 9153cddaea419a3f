// `examctl lab seats` and `examctl lab seat`: the seats of a lab, whose
// states the stations keep in DIR/seats, and what station.conf says about
// each (a name, turned off, a time factor).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "records/seat_state.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

class LabDir;

// The seats folder: the kiosk group makes, replaces and locks the seats'
// files in it; new files take its group.
inline constexpr mode_t kSeatsDirMode = 02770;

// Makes DIR/seats (or gives the one there the group and mode), never
// through a link.
bool PrepareSeatsDir(const LabDir& lab, gid_t group, std::string& error);

// Why lab init refuses the lab before it changes anything: a link, a file
// or anything else but a folder where the seats' folder belongs. Empty when
// there is none.
std::string SeatsDirRefusal(const LabDir& lab);

// Lists every seat: those with a state in DIR/seats (damaged ones with the
// reason) and those station.conf names.
int RunLabSeats(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// What `lab seat` is to do to one seat.
struct LabSeatRequest {
  std::filesystem::path dir = ".";
  std::string seat = {};  // its name or address
  bool reset = false;
  std::optional<std::string> time = std::nullopt;  // the factor, "1" to "3"
  std::optional<std::string> name = std::nullopt;  // "" takes the name away
  bool off = false;
  bool on = false;
};

// Ends a seat's state (an interrupted test goes to the journal as
// abandoned, with the answers it had), or sets its factor, name or
// whether it keeps a state in station.conf.
int RunLabSeat(const LabSeatRequest& request, std::ostream& out, std::ostream& err);

void AddLabSeatsCommand(CLI::App& lab, int& status);
void AddLabSeatCommand(CLI::App& lab, int& status);

}  // namespace exam::admin
