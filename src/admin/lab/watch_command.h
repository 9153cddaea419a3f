// `examctl lab watch`: the supervisor's live view of a lab's seats, or
// with --once the same printed once as a table (--csv: the rows as CSV).
// Read-only: it writes nothing in the lab and takes no lock.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/lab/watch_screen.h"
#include "admin/lab/watch_view.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct LabWatchRequest {
  std::filesystem::path dir = ".";
  std::optional<std::string> roster;  // the class list's file
  bool once = false;
  bool csv = false;
  long long now = 0;  // --once: the moment shown (seconds since 1970); 0: the clock's
};

// Runs the view (on the terminal, or once on out). Returns 0, or with
// --once 1 when a seat needs the supervisor (or its state file is
// damaged); 2 when the lab or its seats folder cannot be read.
int RunLabWatch(const LabWatchRequest& request, std::ostream& out, std::ostream& err);

// The view printed once: the counts, what needs the supervisor, the rows
// and with a class list who has not started, as a table; with csv the
// rows alone as CSV (delimiter; marks with decimalPoint).
void PrintWatchOnce(const WatchView& view, const WatchHeader& header, std::ostream& out);
void PrintWatchCsv(const WatchView& view, char delimiter, std::ostream& out);

void AddLabWatchCommand(CLI::App& lab, int& status);

}  // namespace exam::admin
