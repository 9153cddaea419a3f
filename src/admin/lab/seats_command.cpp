/*
 * Lists the seats of a lab and changes one of them, either its state file or its settings in
 * station.conf. RunLabSeat lets exactly one action through: a reset goes to ResetSeat, which works
 * on the seat's lock, the journal and the state file in that order, and the other actions go to
 * ChangeSeatSetting, which writes station.conf back whole with one seat changed. RunLabSeats joins
 * the state files with the settings by seat address. The Add functions bind the command line to
 * these runs, while SeatsDirRefusal and PrepareSeatsDir look after the folder itself.
 */
#include "admin/lab/seats_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/translation.h"
#include "admin/core/unique_fd.h"
#include "admin/core/visible_text.h"
#include "admin/lab/lab_files.h"
#include "admin/lab/labels_command.h"
#include "admin/lab/seat_files.h"
#include "admin/lab/station_conf_access.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/seat_state.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

// How long a reset waits for the journal's lock, as a station does.
constexpr int kJournalLockTries = 150;  // of a tenth of a second

// The local time a state's LocalSeconds stand for.
std::string LocalTimeText(long long seconds) {
  // The seconds already hold local wall-clock time, so gmtime_r only splits them up; localtime_r
  // would add the zone offset a second time. 3600 gives 1970-01-01 01:00 in every zone.
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  gmtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

WallTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: a tm_year of 124 with a tm_mon of 0 is January
  // 2024.
  return WallTime{local.tm_year + 1900,
                  local.tm_mon + 1,
                  local.tm_mday,
                  local.tm_hour,
                  local.tm_min,
                  local.tm_sec,
                  0};
}

// held: a station holds the seat now, so a test on it is going on, not
// interrupted.
std::string StateText(const SeatState& state, bool held) {
  switch (state.stage) {
    case SeatStage::Menu:
      return Tr("menu");
    case SeatStage::Identification:
      return Tr("identification");
    case SeatStage::Test:
      return Fill(held ? Tr("in a test, at question {1}") : Tr("test interrupted at question {1}"),
                  {std::to_string(CurrentPosition(state))});
    case SeatStage::Lock:
      return Tr("locked after the mark");
    case SeatStage::Held:
      return Tr("locked, attempt abandoned");
    case SeatStage::End:
      return Tr("finished");
  }
  // Reached only by a value outside the cases above; without a default, the compiler can warn
  // about a stage added later and not handled here.
  return {};
}

std::string SeatShown(const SeatSetting& setting) {
  // The name is kept in CP866, so it is converted before printing; a named seat shows its address
  // in brackets after the name, since the address is what its files go by.
  if (setting.name.empty()) return VisibleText(setting.seat);
  return VisibleText(Cp866ToUtf8(setting.name)) + " (" + VisibleText(setting.seat) + ")";
}

// Appends the line to the lab's journal under the stations' lock.
bool AppendJournalLine(const std::filesystem::path& dir, const std::string& line,
                       std::string& error) {
  const auto lab = LabDir::OpenToWrite(dir, error);
  if (!lab) return false;
  // Without O_CREAT a missing journal is an error here, not a new file. O_APPEND puts the line at
  // the end as it is at the moment of writing, after whatever a station added while this waited.
  UniqueFd fd = OpenLabFile(*lab, kAnswerJournalFile, O_WRONLY | O_APPEND, 0, error);
  if (fd.Get() < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int tries = 0;
  // F_SETLK returns at once, so the waiting is done here: 150 failed tries each sleep 100 ms and
  // the 151st gives up, after about 15 seconds.
  while (fcntl(fd.Get(), F_SETLK, &lock) != 0) {
    if (++tries > kJournalLockTries) {
      error = Fill(Tr("{1} stays locked by a station"), {lab->Shown(kAnswerJournalFile).string()});
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The line goes out in a single write, just as given, and a short count is a failure. fsync
  // comes before success is reported because ResetSeat then replaces the state the line was made
  // from. The lock ends when fd closes on return.
  const ssize_t n = write(fd.Get(), line.data(), line.size());
  if (n != static_cast<ssize_t>(line.size()) || fsync(fd.Get()) != 0) {
    error = Fill(Tr("{1}: cannot append the line"), {lab->Shown(kAnswerJournalFile).string()});
    return false;
  }
  return true;
}

int ResetSeat(const std::filesystem::path& dir, const std::string& address, std::ostream& out,
              std::ostream& err) {
  // The journal entry is written before the state is replaced, so a failed append leaves the
  // interrupted test in its state file.
  const auto seats = OpenSeats(dir, err);
  if (!seats) return kExitFileFailed;
  const std::string stem = SeatFileStem(address);
  std::string error;
  // A station running on the seat holds this lock; the reset holds it too,
  // so that no station starts on the seat meanwhile.
  UniqueFd lock = OpenLabFile(*seats, stem + std::string(kSeatLockSuffix), O_RDWR, 0, error);
  struct flock held {};
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  // F_SETLK refuses at once instead of waiting for the station to end. A lock file that cannot be
  // opened does not stop the reset. The lock lasts until this function returns, but POSIX drops it
  // as soon as the process closes any descriptor of the same file, so nothing below may open and
  // close the lock file, as SeatHeld does.
  if (lock.Get() >= 0 && fcntl(lock.Get(), F_SETLK, &held) != 0) {
    PrintError(err, Fill(Tr("a station is running on seat {1}; reset it once that station has "
                            "ended"),
                         {VisibleText(address)}));
    return kExitRefused;
  }
  const SeatFile file = ReadSeatFile(*seats, stem, static_cast<long long>(std::time(nullptr)));
  const auto entry = InspectLabEntry(*seats, stem + std::string(kSeatStateSuffix), error);
  // Only a missing state or a failed inspection stops here. A damaged file passes: file.state is
  // then empty, both checks below are skipped, and the menu state replaces the file, which makes
  // reset the way out of damage.
  if (!entry || entry->type == EntryType::kMissing) {
    PrintError(err, Fill(Tr("seat {1} has no state in {2}"),
                         {VisibleText(address), seats->Path().string()}));
    return kExitRefused;
  }
  // Of the stages only Test leaves an attempt to record as abandoned; the entry takes its answers
  // from the state and its time from this computer's clock.
  if (file.state && file.state->stage == SeatStage::Test) {
    const std::string time = IsoLocalTime(LocalNow());
    const std::string line = FormatJournalLine(AbandonedEntry(*file.state, time));
    const auto lab = LabDir::Open(dir, error);
    const auto journal =
        lab ? InspectLabEntry(*lab, kAnswerJournalFile, error) : std::optional<LabEntry>();
    // A lab without a journal gets a warning and the reset goes on, whereas a journal that is
    // there but refuses the line stops it.
    if (journal && journal->type != EntryType::kMissing) {
      if (!AppendJournalLine(dir, line, error)) {
        PrintError(err, error);
        return kExitFileFailed;
      }
      out << Fill(Tr("The attempt of {1} ({2}, test {3}) is in the journal as abandoned, with "
                     "{4} of 5 answers."),
                  {VisibleText(file.state->surname), VisibleText(file.state->group),
                   std::to_string(file.state->test), std::to_string(file.state->answers.size())})
          << "\n";
    } else {
      PrintWarning(err, Fill(Tr("the lab keeps no journal; the attempt of {1} ({2}, test {3}) "
                                "is recorded nowhere"),
                             {VisibleText(file.state->surname), VisibleText(file.state->group),
                              std::to_string(file.state->test)}));
    }
  }
  if (file.state && file.state->stage == SeatStage::Lock &&
      file.state->record == SeatWrite::Pending) {
    // Killed between the last answer and its record, the station would
    // have looked for the record when started again; the reset does not.
    PrintWarning(err, Fill(Tr("seat {1} was about to write the record of {2} ({3}, test {4}); "
                              "see that student.rez holds it"),
                           {VisibleText(address), VisibleText(file.state->surname),
                            VisibleText(file.state->group), std::to_string(file.state->test)}));
  }
  // A fresh state, so student, test and answers of the old one are gone. seat must be the address
  // the file is named after, or ReadSeatFile would report the state of another seat.
  SeatState menu;
  menu.seat = address;
  menu.stage = SeatStage::Menu;
  menu.changed = LocalSeconds(LocalNow());
  // The kiosk group replaces the file later: it keeps the folder's group.
  const FileAccess access{0660, static_cast<uid_t>(-1), seats->Status().st_gid};
  if (!WriteFileAtomicallyAt(seats->Fd(), stem + std::string(kSeatStateSuffix),
                             FormatSeatState(menu), access,
                             seats->Shown(stem + std::string(kSeatStateSuffix)), error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  out << Fill(Tr("Seat {1} starts at the menu again."), {VisibleText(address)}) << "\n";
  return kExitSuccess;
}

int ChangeSeatSetting(const LabSeatRequest& request, std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = request.dir / kStationSettingsFile;
  // The codes and labels kept and the access the new file gets come from
  // one read of the file there, never through a link, as labels set reads it.
  std::string error;
  const auto lab = LabDir::OpenToWrite(request.dir, error);
  // A folder that does not open and a file that does not read both leave their reason in error, so
  // one check serves both.
  const auto found = lab ? ReadStationConf(*lab, error) : std::nullopt;
  if (!found) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // A missing file is no read failure but is still refused, because the file written below needs
  // lock codes and this command has none to give.
  if (!found->present) {
    PrintError(err, Fill(Tr("{1} does not exist; set the lock codes first (examctl codes set {2})"),
                         {file.string(), request.dir.string()}));
    return kExitFileFailed;
  }
  auto read = ParseStationSettingsFile(found->bytes, (found->status.st_mode & S_IWOTH) != 0,
                                       lab->Shown(kStationSettingsFile).string());
  // The file is written back from the parsed values, so one that does not parse is left untouched
  // rather than rewritten from half-understood content.
  if (const auto* settingsError = std::get_if<SettingsError>(&read)) {
    std::string where = settingsError->file;
    // A line of 0 means the error belongs to no single line; otherwise the place reads like
    // station.conf:7.
    if (settingsError->line > 0) where.append(":").append(std::to_string(settingsError->line));
    PrintError(err, Fill(Tr("{1}: {2} (the station will not start with it)"),
                         {where, settingsError->message}));
    return kExitRefused;
  }
  auto* settings = &std::get<StationSettings>(read);
  const std::string address = SeatAddressNamed(settings->seats, request.seat);
  // Whatever the lookup returns for an unknown name has to pass as an address, so a mistyped name
  // ends here and does not become a new seat.
  if (!IsSeatAddress(address)) {
    PrintError(err, Fill(Tr("{1} is neither a seat's name in {2} nor a seat's address"),
                         {VisibleText(request.seat), file.string()}));
    return kExitUsage;
  }
  // Starts from the seat's present setting, so that changing one field keeps the others. The copy
  // goes back into the list only after all checks, through PutSeatSetting.
  SeatSetting seat = SeatSettingOf(settings->seats, address);
  std::string said;
  if (request.time) {
    // The factor is kept in percent: 1.5 becomes 150, and 150 percent of 40 is 60 seconds per
    // question. 100 is the ordinary time and gets its own wording.
    const auto percent = TimeFactorPercent(*request.time);
    if (!percent) {
      PrintError(err, Fill(Tr("{1} is no time factor: give 1 to 3, such as 1.5"),
                           {VisibleText(*request.time)}));
      return kExitUsage;
    }
    seat.timePercent = *percent;
    said = *percent == 100
               ? Fill(Tr("Seat {1} gives its tests 40 seconds per question again."),
                      {VisibleText(address)})
               : Fill(Tr("Seat {1} gives its next tests {2} seconds per question ({3} x 40)."),
                      {VisibleText(address), std::to_string(SecondsPerQuestion(*percent)),
                       TimeFactorText(*percent)});
  } else if (request.name) {
    // Stays empty when the request's name is empty, which skips the checks and takes the name
    // away.
    std::string cp866;
    if (!request.name->empty()) {
      // SeatNameProblem does two jobs: it returns the reason against the name, and it fills cp866
      // with the converted name that is compared and stored below.
      if (const std::string problem = SeatNameProblem(*request.name, cp866); !problem.empty()) {
        PrintError(err, Fill(Tr("the name cannot be used: {1}"), {problem}));
        return kExitRefused;
      }
      for (const SeatSetting& other : settings->seats) {
        // A name equal to another seat's name or address would make the lookup by name ambiguous.
        // Stored names are compared in CP866, addresses with the text as typed. The seat itself is
        // left out, so giving it the name it already has succeeds.
        if (other.seat != address && (other.name == cp866 || other.seat == *request.name)) {
          PrintError(err, Fill(Tr("seat {1} has that name already"), {VisibleText(other.seat)}));
          return kExitRefused;
        }
      }
    }
    seat.name = cp866;
    said = cp866.empty() ? Fill(Tr("Seat {1} has no name but its address."), {VisibleText(address)})
                         : Fill(Tr("Seat {1} is named \"{2}\"."),
                                {VisibleText(address), VisibleText(*request.name)});
  } else {
    // Only off is read here: on is what remains when off is false. This relies on RunLabSeat
    // having let through exactly one action, since a request with none would act as --on.
    seat.off = request.off;
    said = request.off
               ? Fill(Tr("Seat {1} keeps no state: a station there forgets its lock when it "
                         "ends."),
                      {VisibleText(address)})
               : Fill(Tr("Seat {1} keeps its state again."), {VisibleText(address)});
  }
  PutSeatSetting(settings->seats, seat);
  std::vector<std::string> ownerWarnings;
  const FileAccess access = StationConfAccess(*lab, *found, std::nullopt, ownerWarnings);
  // Codes, labels and seats are all passed on because the file is written anew; whatever is left
  // out of this call is lost from station.conf.
  if (!WriteFileAtomicallyAt(
          lab->Fd(), kStationSettingsFile,
          FormatStationSettings(settings->codes, settings->labels, settings->seats), access, file,
          error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // Held back until the new file is in place, since they concern that file; they do not change the
  // exit status.
  for (const auto& warning : ownerWarnings) PrintWarning(err, warning);
  out << said << "\n";
  return kExitSuccess;
}

}  // namespace

std::string SeatsDirRefusal(const LabDir& lab) {
  std::string error;
  const auto entry = InspectLabEntry(lab, kSeatsDir, error);
  // An inspection that fails is itself a reason to refuse, so its error text is returned as the
  // refusal.
  if (!entry) return error;
  // A missing folder is fine, as PrepareSeatsDir makes it.
  if (entry->type == EntryType::kMissing || entry->type == EntryType::kDirectory) return {};
  return Fill(Tr("{1} is {2}, where the seats' folder belongs; remove it and run lab init again"),
              {lab.Shown(kSeatsDir).string(), EntryTypeText(*entry)});
}

bool PrepareSeatsDir(const LabDir& lab, gid_t group, std::string& error) {
  const std::string name(kSeatsDir);
  // Made for the owner alone, so that nobody else gets in before the group is set. EEXIST is
  // accepted, which lets lab init run again on a lab that has the folder.
  if (mkdirat(lab.Fd(), name.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Fill(Tr("{1}: cannot make the folder ({2})"),
                 {lab.Shown(name).string(), std::strerror(errno)});
    return false;
  }
  const UniqueFd fd(
      openat(lab.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  // O_NOFOLLOW and O_DIRECTORY make the open fail on a link or a plain file that mkdirat reported
  // as EEXIST.
  if (fd.Get() < 0) {
    error = Fill(Tr("{1} is not a folder; remove it and run lab init again"),
                 {lab.Shown(name).string()});
    return false;
  }
  // Set through the descriptor, so the access goes to the folder just opened even if the name
  // changes meanwhile. The mode has to be set explicitly because mkdirat's is narrower and subject
  // to the umask.
  return SetOpenFileAccess(fd.Get(), group, kSeatsDirMode, lab.Shown(name), error);
}

int RunLabSeats(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  const auto settings = ReadSettingsFor(dir, err);
  if (!settings) return kExitRefused;
  const auto seats = OpenSeats(dir, err);
  if (!seats) return kExitFileFailed;
  std::vector<std::string> listed;
  int damaged = 0;
  for (const std::string& stem : SeatStems(*seats)) {
    const SeatFile file = ReadSeatFile(*seats, stem, static_cast<long long>(std::time(nullptr)));
    const SeatSetting setting = SeatSettingOf(settings->seats, file.address);
    // Noted before the damage check, so that a damaged seat is not listed again below as having no
    // state.
    listed.push_back(file.address);
    out << SeatShown(setting) << "\n";
    if (!file.state) {
      ++damaged;
      out << "  " << Fill(Tr("damaged: {1}"), {VisibleText(file.damage)}) << "\n";
      continue;
    }
    const SeatState& state = *file.state;
    // The lock is asked only after the state was read, and it matters only for a seat in a test:
    // held gives "in a test", not held "test interrupted".
    out << "  " << StateText(state, SeatHeld(*seats, stem)) << ", "
        << Fill(Tr("since {1}"), {LocalTimeText(state.changed)}) << "\n";
    // In the other stages no student is shown, only the stage and its time.
    if (state.stage == SeatStage::Test || state.stage == SeatStage::Lock ||
        state.stage == SeatStage::Held) {
      out << "  " << VisibleText(state.surname) << ", " << VisibleText(state.group) << ", "
          << Fill(Tr("test {1}"), {std::to_string(state.test)}) << "\n";
    }
    if (setting.off) out << "  " << Tr("turned off in station.conf") << "\n";
    if (setting.timePercent != 100) {
      out << "  " << Fill(Tr("time factor {1}"), {TimeFactorText(setting.timePercent)}) << "\n";
    }
  }
  // Second pass, for seats known only from station.conf. If the file names seats A and B and only
  // A has a state, A was printed above and B comes here.
  for (const SeatSetting& setting : settings->seats) {
    if (std::find(listed.begin(), listed.end(), setting.seat) != listed.end()) continue;
    out << SeatShown(setting) << "\n  " << Tr("no state yet") << "\n";
    if (setting.off) out << "  " << Tr("turned off in station.conf") << "\n";
    if (setting.timePercent != 100) {
      out << "  " << Fill(Tr("time factor {1}"), {TimeFactorText(setting.timePercent)}) << "\n";
    }
  }
  // One damaged state is enough for a failing exit status, though the list is printed in full, so
  // a script can notice it without reading the text.
  return damaged > 0 ? kExitRefused : kExitSuccess;
}

int RunLabSeat(const LabSeatRequest& request, std::ostream& out, std::ostream& err) {
  // time and name count when given, whatever they hold, so an empty --name is an action. --off
  // with --on makes 2 and is refused, as is a call with no action at all.
  const int actions = (request.reset ? 1 : 0) + (request.time ? 1 : 0) + (request.name ? 1 : 0) +
                      (request.off ? 1 : 0) + (request.on ? 1 : 0);
  if (actions != 1) {
    PrintError(err, Tr("give one of --reset, --time, --name, --off and --on"));
    return kExitUsage;
  }
  if (request.reset) {
    // Read only to turn a name into its address, yet a reset is refused when the settings cannot
    // be had, even if an address was given.
    auto settings = ReadSettingsFor(request.dir, err);
    if (!settings) return kExitRefused;
    const std::string address = SeatAddressNamed(settings->seats, request.seat);
    if (!IsSeatAddress(address)) {
      PrintError(err,
                 Fill(Tr("{1} is neither a seat's name in {2} nor a seat's address"),
                      {VisibleText(request.seat), (request.dir / kStationSettingsFile).string()}));
      return kExitUsage;
    }
    return ResetSeat(request.dir, address, out, err);
  }
  return ChangeSeatSetting(request, out, err);
}

void AddLabSeatsCommand(CLI::App& lab, int& status) {
  // Shared with the callback, which runs during parsing, after this function has returned; a plain
  // local would be gone by then. status is held by reference and has to outlive the parse.
  auto dir = std::make_shared<std::string>(".");
  CLI::App& command = AddCommand(
      lab, "seats",
      TrLater("List the seats of the lab in DIR: what each was last doing, who, which test and "
              "since when, and the damaged states with the reason"));
  command.add_option("DIR", *dir, Tr("Station directory"))->capture_default_str();
  command.callback([dir, &status] { status = RunLabSeats(*dir, std::cout, std::cerr); });
}

void AddLabSeatCommand(CLI::App& lab, int& status) {
  auto request = std::make_shared<LabSeatRequest>();
  auto dir = std::make_shared<std::string>(".");
  CLI::App& command = AddCommand(
      lab, "seat",
      TrLater("Reset a seat's state, or set its time factor, its name or whether it keeps a "
              "state, in DIR/station.conf"));
  command.add_option("NAME", request->seat, Tr("The seat's name or address"))->required();
  command.add_option("DIR", *dir, Tr("Station directory"))->capture_default_str();
  command.add_flag("--reset", request->reset,
                   Tr("End the seat's state: an interrupted test goes to the journal as "
                      "abandoned, and the seat starts at the menu again"));
  command
      .add_option_function<std::string>(
          "--time", [request](const std::string& value) { request->time = value; },
          Tr("Give the seat's next tests FACTOR times 40 seconds per question (1 to 3, such as "
             "1.5; 1 ends it)"))
      ->type_name("FACTOR");
  command
      .add_option_function<std::string>(
          "--name", [request](const std::string& value) { request->name = value; },
          Tr("Name the seat (at most 40 characters CP866 can show; an empty TEXT takes the name "
             "away)"))
      ->type_name("TEXT");
  command.add_flag("--off", request->off,
                   Tr("Keep no state for the seat (several PCs that reach the server through "
                      "one address)"));
  command.add_flag("--on", request->on, Tr("Keep the seat's state again"));
  command.callback([request, dir, &status] {
    // Copied only now, because DIR is bound to the string and holds its parsed value once the
    // callback runs.
    request->dir = *dir;
    status = RunLabSeat(*request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
