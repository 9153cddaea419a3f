/*
 * Registers `lab watch` and runs it, as a live screen or as a single printout. The command's
 * callback completes a request for RunLabWatch, which loads the class list, opens a LabFollower
 * and refreshes it once, before either mode builds a WatchView from the follower's seats and
 * records. WatchLive then repeats draw, wait and refresh until the quit key, while the one-time
 * path hands its view to a table or a CSV printer. Wall-clock time decides what is shown, and a
 * steady clock decides when the lab is read again.
 */
#include "admin/lab/watch_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "admin/core/command_options.h"
#include "admin/core/csv_cells.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/locale_numbers.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/lab/lab_follower.h"
#include "admin/lab/watch_terminal.h"
#include "admin/results/roster.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

// How often a share is read again, and the seats' holds asked: a station's
// change shows within this, an ended station well within 5 seconds.
constexpr double kRereadSeconds = 2;

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "Имя" is 3 although it
// takes 6 bytes. Padding by bytes would shift the columns after such a text.
std::size_t Width(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Pads only: a text wider than width is written whole, so the caller has to measure the widest
// cell first.
void Padded(std::string& out, std::string_view text, std::size_t width, bool right = false) {
  const std::size_t w = Width(text);
  if (right && w < width) out.append(width - w, ' ');
  out.append(text);
  if (!right && w < width) out.append(width - w, ' ');
}

std::string Clock(long long seconds, const char* format) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  // The formatted time must fit 31 characters and the terminator; the longest format used here
  // gives 19.
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

double SteadySeconds() {
  // Setting the system's clock does not move this one, so the interval between reads holds.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds until the wall clock's next second, when the clock and the
// countdowns on the screen move on.
int UntilNextSecond() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  // The division rounds down, and the added 1 carries the wait past the boundary: 250 ms into a
  // second it gives 751. The result is between 1 and 1001, so the loop never waits zero
  // milliseconds and spins.
  return static_cast<int>((1000000000L - t.tv_nsec) / 1000000L) + 1;
}

int WatchLive(LabFollower& follower, const Roster* roster, const std::string& lab,
              std::ostream& err) {
  // Declared outside the try so that the terminal lives as long as the loop and is released on
  // return.
  std::unique_ptr<WatchTerminal> terminal;
  try {
    terminal = std::make_unique<WatchTerminal>();
  } catch (const std::runtime_error&) {
    PrintError(err, Tr("lab watch needs a terminal; lab watch --once prints the seats once"));
    return kExitUsage;
  }
  int first = 0;
  // Starting with true makes the first pass build the view and the grid, which the key handling
  // below relies on.
  bool redraw = true;
  long long shown = -1;
  double nextRead = SteadySeconds() + kRereadSeconds;
  WatchView view;
  WatchGrid grid;
  for (;;) {
    const long long now = static_cast<long long>(std::time(nullptr));
    if (redraw || now != shown) {
      view = BuildWatchView(follower.Seats(), follower.Records(), roster, now);
      if (grid.rows != terminal->Rows() || grid.columns != terminal->Columns()) {
        grid = WatchGrid(terminal->Rows(), terminal->Columns());
      }
      // Seats may have gone or the window may have grown since the last draw. With 40 seats and 17
      // rows the last start is 23, and a larger first comes back to it.
      first = std::clamp(first, 0, LastPageStart(view, grid.rows, grid.columns));
      DrawWatch(view, WatchHeader{lab, Clock(now, "%H:%M:%S")}, first, grid);
      terminal->Present(grid);
      shown = now;
      redraw = false;
    }
    bool ready = false;
    for (const WatchKey key : terminal->Wait(follower.NotifyFd(), UntilNextSecond(), ready)) {
      if (key == WatchKey::Quit) return kExitSuccess;
      // Each key moves on from where the previous one led, so several keys from one wait add up
      // before a single redraw. A key that scrolls nothing, such as Resize, still forces the
      // redraw that takes up the new size.
      first = ScrolledTo(first, key, view, grid.rows, grid.columns);
      redraw = true;
    }
    // Read again, since the wait may have crossed into another second.
    const long long later = static_cast<long long>(std::time(nullptr));
    // The |= always evaluates its right side; a short-circuiting || would skip the refresh
    // whenever a key had already asked for a redraw.
    if (ready) redraw |= follower.Refresh(false, later);
    if (SteadySeconds() >= nextRead) {
      // Without a descriptor to wait on, this timed refresh is how changes reach the loop. Holds
      // are checked on the timer in either case.
      if (follower.NotifyFd() < 0) redraw |= follower.Refresh(true, later);
      redraw |= follower.CheckHolds();
      // Counted from the end of the work, so a slow share still leaves a full pause between reads.
      nextRead = SteadySeconds() + kRereadSeconds;
    }
  }
}

std::string Joined(const std::vector<std::string>& texts, std::string_view between) {
  std::string out;
  for (const auto& t : texts) {
    if (!out.empty()) out += between;
    out += t;
  }
  return out;
}

}  // namespace

void PrintWatchOnce(const WatchView& view, const WatchHeader& header, std::ostream& out) {
  out << Fill(Tr("Seats of {1} at {2}"), {header.lab, header.clock}) << "\n"
      << CountsText(view) << "\n\n";
  if (view.alarms.empty()) {
    out << Tr("Nothing needs the supervisor.") << "\n";
  } else {
    out << Tr("Needs the supervisor:") << "\n";
    for (const WatchAlarm& alarm : view.alarms) out << "  " << alarm.text << "\n";
  }
  if (!view.rows.empty()) {
    struct Texts {
      std::string seat, state, student, group, test, since;
    };
    std::vector<Texts> rows;
    // The translated titles go in as the first row, so they count towards the widths and are
    // padded like the rest.
    rows.push_back({Tr("Seat"), Tr("State"), Tr("Student"), Tr("Group"), Tr("Test"), Tr("Since")});
    for (const WatchRow& row : view.rows) {
      rows.push_back({row.seat, ActivityText(row), row.surname, row.group,
                      row.test > 0 ? std::to_string(row.test) : "", SinceText(row.since)});
    }
    std::array<std::size_t, 6> widths{};
    for (const Texts& t : rows) {
      const std::array<const std::string*, 6> cells{&t.seat,  &t.state, &t.student,
                                                    &t.group, &t.test,  &t.since};
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each column ends up as wide as its widest cell, which Padded needs to line the rows up.
        widths[i] = std::max(widths[i], Width(*cells[i]));
      }
    }
    out << "\n";
    for (const Texts& t : rows) {
      std::string line;
      Padded(line, t.seat, widths[0]);
      line += "  ";
      Padded(line, t.state, widths[1]);
      line += "  ";
      Padded(line, t.student, widths[2]);
      line += "  ";
      Padded(line, t.group, widths[3]);
      line += "  ";
      Padded(line, t.test, widths[4], true);
      line += "  ";
      // Right-aligned, so an empty value leaves a run of blanks at the line's end, which the loop
      // after it strips.
      Padded(line, t.since, widths[5], true);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out << line << "\n";
    }
  }
  // An empty notStarted means that everyone has started only when a class list was given.
  if (view.roster) {
    out << "\n";
    if (view.notStarted.empty()) {
      out << Tr("Everyone on the class list has started.") << "\n";
    } else {
      out << Fill(Tr("Not started ({1}):"), {std::to_string(view.notStarted.size())}) << " "
          << Joined(view.notStarted, ", ") << "\n";
    }
  }
}

void PrintWatchCsv(const WatchView& view, char delimiter, std::ostream& out) {
  // Keeps the decimal sign apart from the delimiter: a comma between semicolons, a point between
  // commas.
  const char point = delimiter == ';' ? ',' : '.';
  const auto line = [&out, delimiter](const std::vector<std::string>& cells) {
    out << Joined(cells, std::string(1, delimiter)) << "\r\n";
  };
  // The UTF-8 byte order mark, by which spreadsheets recognise the encoding; it has to come before
  // the header.
  out << "\xEF\xBB\xBF";
  std::vector<std::string> header;
  for (const char* title :
       {TrLater("Seat"), TrLater("Address"), TrLater("State"), TrLater("Details"),
        TrLater("Student"), TrLater("Group"), TrLater("Test"), TrLater("Mark"),
        TrLater("Since (s)"), TrLater("Needs the supervisor")}) {
    header.push_back(CsvCell(Tr(title), delimiter, false));
  }
  line(header);
  for (const WatchRow& row : view.rows) {
    // Cells are in the header's order, and a change to one needs the same change to the other. A
    // test of 0, a missing mark and a negative since give empty cells, whereas a since of 0 is
    // printed as 0.
    line({CsvCell(row.seat, delimiter, true), CsvCell(row.address, delimiter, true),
          CsvCell(ActivityName(row.activity), delimiter, false),
          CsvCell(ActivityText(row), delimiter, true), CsvCell(row.surname, delimiter, true),
          CsvCell(row.group, delimiter, true), row.test > 0 ? std::to_string(row.test) : "",
          row.hasMark ? CsvMark(row.mark, point) : "",
          row.since >= 0 ? std::to_string(row.since) : "",
          CsvCell(row.needsSupervisor ? Tr("yes") : Tr("no"), delimiter, false)});
  }
}

int RunLabWatch(const LabWatchRequest& request, std::ostream& out, std::ostream& err) {
  std::optional<Roster> roster;
  if (const int status = LoadRoster(request.roster, roster, err); status != kExitSuccess) {
    return status;
  }
  // --csv alone also means a single printout.
  const bool once = request.once || request.csv;
  auto follower = LabFollower::Open(request.dir, !once, err);
  if (!follower) return kExitFileFailed;
  const long long now = request.now != 0 ? request.now : static_cast<long long>(std::time(nullptr));
  // Done before the modes part: WatchLive draws before its own first refresh, and the printout has
  // no other.
  follower->Refresh(true, now);
  follower->CheckHolds();
  const std::string lab = VisibleText(request.dir.lexically_normal().string());
  // Points into the local roster, which outlives both uses below.
  const Roster* list = roster ? &*roster : nullptr;
  if (!once) return WatchLive(*follower, list, lab, err);
  if (!follower->SettingsProblem().empty()) {
    // Goes to err, so that the table or CSV on out stays free of it.
    PrintWarning(err, Fill(Tr("{1}: {2}; the seats are shown without their names"),
                           {(request.dir / kStationSettingsFile).string(),
                            VisibleText(follower->SettingsProblem())}));
  }
  const WatchView view = BuildWatchView(follower->Seats(), follower->Records(), list, now);
  if (request.csv) {
    PrintWatchCsv(view, DefaultCsvDelimiter(), out);
  } else {
    PrintWatchOnce(view, WatchHeader{lab, Clock(now, "%Y-%m-%d %H:%M:%S")}, out);
  }
  return view.NeedsSupervisor() ? kExitRefused : kExitSuccess;
}

void AddLabWatchCommand(CLI::App& lab, int& status) {
  // The options write into these objects during parsing, after this function has returned; the
  // callback's copies of the pointers keep them alive. status is held by reference, so the
  // caller's variable must outlive the parse.
  auto request = std::make_shared<LabWatchRequest>();
  auto dir = std::make_shared<std::string>(".");
  auto roster = std::make_shared<std::optional<std::string>>();
  CLI::App& command = AddCommand(
      lab, "watch",
      TrLater("Watch the seats of the lab in DIR live: what each is doing, who sits there, "
              "what needs the supervisor (interrupted and stalled tests, wrong codes at a lock, "
              "retakes); q or Esc quits. Writes nothing and takes no lock"));
  command.add_option("DIR", *dir, Tr("Lab directory"))->capture_default_str();
  AddRosterOption(command, *roster,
                  TrLater("The class list: names typed that it does not hold are shown, and "
                          "its students who have not started"));
  command.add_flag("--once", request->once,
                   Tr("Print the view once as a table and exit: 1 when a seat needs the "
                      "supervisor, 0 otherwise"));
  command.add_flag("--csv", request->csv, Tr("With --once, print the rows as CSV instead"));
  command.callback([request, dir, roster, &status] {
    request->dir = *dir;
    request->roster = *roster;
    status = RunLabWatch(*request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
