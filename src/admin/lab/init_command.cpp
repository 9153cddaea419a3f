#include "admin/lab/init_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <variant>
#include <vector>

#include "admin/banks/checker.h"
#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/installed_files.h"
#include "admin/core/translation.h"
#include "admin/lab/codes_setup.h"
#include "admin/lab/file_mode_text.h"
#include "admin/lab/kiosk_account.h"
#include "admin/lab/station_conf_access.h"
#include "admin/lab/system_groups.h"
#include "records/answer_journal.h"
#include "records/result_record.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

constexpr mode_t kLabDirMode = 0750;   // the group enters and reads, never writes
constexpr mode_t kBankMode = 0644;     // questions are no secret, but stay unchanged
constexpr mode_t kResultsMode = 0660;  // the stations append under a lock
constexpr int kHighestTest = 12;
constexpr const char* kDefaultAccount = "exam";

std::string Reason(const std::filesystem::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

// work1.dan to work12.dan, those that dir holds.
std::vector<std::string> BanksIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (int n = 1; n <= kHighestTest; ++n) {
    const std::string name = "work" + std::to_string(n) + ".dan";
    std::error_code ignored;
    if (std::filesystem::is_regular_file(dir / name, ignored)) names.push_back(name);
  }
  return names;
}

// The station's files already in dir.
std::vector<std::string> StationFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const std::string_view name : {kResultsFile, kStationSettingsFile}) {
    if (std::filesystem::exists(dir / name, ignored)) names.emplace_back(name);
  }
  for (const auto& bank : BanksIn(dir)) names.push_back(bank);
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

bool SetAccess(const std::filesystem::path& path, mode_t mode, gid_t group, std::string& error) {
  if (chown(path.c_str(), static_cast<uid_t>(-1), group) != 0 || chmod(path.c_str(), mode) != 0) {
    error = Reason(path);
    return false;
  }
  return true;
}

// An empty results file (or answer journal), or the one there with its
// lines kept.
bool PrepareResultsFile(const std::filesystem::path& path, gid_t group, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kResultsMode);
  if (fd < 0) {
    error = Reason(path);
    return false;
  }
  const bool done = fchown(fd, static_cast<uid_t>(-1), group) == 0 && fchmod(fd, kResultsMode) == 0;
  if (!done) error = Reason(path);
  close(fd);
  return done;
}

// Copies the banks; banks the directory had before and the source lacks
// stay, with the same access as the copies.
bool CopyBanks(const std::filesystem::path& from, const std::vector<std::string>& banks,
               const std::filesystem::path& to, gid_t group, std::string& error) {
  for (const auto& name : banks) {
    const auto bytes = ReadWholeFile(from / name, error);
    if (!bytes) return false;
    if (!WriteFileAtomically(to / name, *bytes,
                             FileAccess{kBankMode, static_cast<uid_t>(-1), group}, error)) {
      return false;
    }
  }
  for (const auto& name : BanksIn(to)) {
    if (!SetAccess(to / name, kBankMode, group, error)) return false;
  }
  return true;
}

// Reads each bank as bank check does: one the station would stop on is
// refused, or with force copied with a warning. False when refused.
bool CheckBanks(const std::filesystem::path& from, const std::vector<std::string>& banks,
                bool force, std::ostream& err) {
  bool refused = false;
  for (const auto& name : banks) {
    std::string reason;
    const auto bytes = ReadWholeFile(from / name, reason);
    if (!bytes || !StationWouldStopOn(*bytes, reason)) continue;  // unreadable: see CopyBanks
    const std::string path = (from / name).string();
    if (force) {
      PrintWarning(err, Fill(Tr("{1}: copied, but the station would stop on this bank: {2} "
                                "(examctl bank check names every fault)"),
                             {path, reason}));
    } else {
      PrintError(err, Fill(Tr("{1}: the station would stop on this bank: {2}; fix it (examctl "
                              "bank check names every fault), or give --force to copy it all "
                              "the same"),
                           {path, reason}));
      refused = true;
    }
  }
  return !refused;
}

// The lab's files that a member of the group owns: their owner can change
// their modes and, for the directory, replace what it holds, whatever lab
// init set. Typically a directory made as the kiosk account's home.
std::vector<std::string> OwnedByTheGroup(const std::filesystem::path& dir, gid_t group) {
  std::vector<std::string> names;
  std::vector<std::string> candidates = {".", std::string(kStationSettingsFile)};
  for (const auto& bank : BanksIn(dir)) candidates.push_back(bank);
  for (const auto& name : candidates) {
    struct stat st {};
    if (lstat((dir / name).c_str(), &st) != 0 || st.st_uid == geteuid()) continue;
    if (UserInGroup(st.st_uid, group)) {
      names.push_back((name == "." ? dir.string() : name) + " (" + UserNameOf(st.st_uid) + ")");
    }
  }
  return names;
}

void PrintLabSummary(const std::filesystem::path& dir, gid_t group,
                     const std::vector<std::string>& banks, const std::filesystem::path& source,
                     bool wroteSettings, bool removedSettings, std::ostream& out) {
  out << Fill(Tr("The lab directory {1} is ready, for the group {2}:"),
              {dir.string(), GroupNameOf(group)})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, from {3}"),
              {Joined(banks), FileModeText(kBankMode), source.string()})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, the stations append to it"),
              {std::string(kResultsFile), FileModeText(kResultsMode)})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, the stations append to it"),
              {std::string(kAnswerJournalFile), FileModeText(kResultsMode)})
      << "\n";
  if (wroteSettings) {
    out << "  "
        << Fill(Tr("{1}: mode {2}, the lock codes as hashes"),
                {std::string(kStationSettingsFile), FileModeText(kStationConfMode)})
        << "\n";
  } else {
    out << "  "
        << Fill(removedSettings
                    ? Tr("no {1} (removed): the default lock codes QZM, WXP and VNB apply")
                    : Tr("no {1}: the default lock codes QZM, WXP and VNB apply"),
                {std::string(kStationSettingsFile)})
        << "\n";
  }
  out << "  "
      << Fill(Tr("the directory: mode {1}, so the group can neither replace nor add files"),
              {FileModeText(kLabDirMode)})
      << "\n";
  if (group == 0) {
    out << Tr("note: the group is root's; give --group with the kiosk account's group") << "\n";
  }
}

// The account is named after the group given for it, as useradd would name
// a user's own group.
void PrintKioskAccount(const std::filesystem::path& dir, gid_t group, bool groupGiven,
                       std::ostream& out) {
  const std::string groupName = GroupNameOf(group);
  const bool named = groupGiven && groupName != std::to_string(group);
  const KioskAccount account = KioskAccountNamed(named ? groupName : kDefaultAccount);
  out << "\n"
      << (account.exists
              ? Tr("A kiosk account for /etc/passwd (it exists already), with the station as its "
                   "shell:")
              : Tr("A kiosk account for /etc/passwd (it is not there yet; choose another uid if "
                   "needed), with the station as its shell:"))
      << "\n  " << PasswdLine(account, group, dir, StationProgramPath()) << "\n"
      << Tr("Automatic login on a console, with `systemctl edit getty@tty1`:") << "\n"
      << "  [Service]\n  ExecStart=\n  " << AutologinLine(account) << "\n";
}

}  // namespace

int RunLabInit(const LabInitRequest& request, SecretInput& input, std::ostream& out,
               std::ostream& err) {
  auto fail = [&](int status, const std::string& message) {
    PrintError(err, message);
    return status;
  };
  const std::filesystem::path dir = std::filesystem::absolute(request.dir).lexically_normal();

  std::optional<gid_t> group;
  if (request.group) {
    group = GroupIdNamed(*request.group);
    if (!group) return fail(kExitRefused, Fill(Tr("no group named {1}"), {*request.group}));
  }
  const std::filesystem::path source =
      std::filesystem::absolute(request.banks.value_or(InstalledBanksDir())).lexically_normal();
  const auto banks = BanksIn(source);
  if (banks.empty()) {
    return fail(kExitFileFailed,
                Fill(Tr("no question banks (work1.dan ... work12.dan) in {1}"), {source.string()}));
  }
  if (!CheckBanks(source, banks, request.force, err)) return kExitRefused;
  std::error_code error;
  if (std::filesystem::exists(dir, error) && !std::filesystem::is_directory(dir, error)) {
    return fail(kExitRefused, Fill(Tr("{1} is not a directory"), {dir.string()}));
  }
  if (const auto present = StationFilesIn(dir); !present.empty() && !request.force) {
    return fail(kExitRefused,
                Fill(Tr("{1} already holds {2}; --force sets it up again (student.rez keeps its "
                        "lines)"),
                     {dir.string(), Joined(present)}));
  }

  // --default-codes removes station.conf; the menu labels a lab gave in it
  // would go with it. New codes keep them instead.
  if (request.defaultCodes) {
    const auto existing = ReadStationSettings(dir);
    const auto* settings = std::get_if<StationSettings>(&existing);
    if (settings != nullptr && HasStationSettingsFile(dir) &&
        std::any_of(settings->labels.begin(), settings->labels.end(),
                    [](const std::string& label) { return !label.empty(); })) {
      return fail(kExitRefused,
                  Fill(Tr("{1} holds labels of menu entries 9 to 12, which --default-codes would "
                          "remove with it; without --default-codes lab init asks for codes and "
                          "keeps the labels"),
                       {(dir / kStationSettingsFile).string()}));
    }
  }

  // The codes come first, so that nothing is changed when they are not given.
  std::optional<TypedLockCodes> codes;
  if (!request.defaultCodes) {
    codes = AskLockCodes(input, err);
    if (!codes) return kExitRefused;
  }

  std::string reason;
  std::filesystem::create_directories(dir, error);
  if (error) return fail(kExitFileFailed, dir.string() + ": " + error.message());
  if (!group) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) return fail(kExitFileFailed, Reason(dir));
    group = st.st_gid;
  }
  if (!SetAccess(dir, kLabDirMode, *group, reason) ||
      !CopyBanks(source, banks, dir, *group, reason) ||
      !PrepareResultsFile(dir / kResultsFile, *group, reason) ||
      !PrepareResultsFile(dir / kAnswerJournalFile, *group, reason)) {
    return fail(kExitFileFailed, reason);
  }
  bool removedSettings = false;
  if (codes) {
    const FileAccess settings{kStationConfMode, static_cast<uid_t>(-1), *group};
    if (!StoreLockCodes(dir, *codes, settings, reason)) return fail(kExitFileFailed, reason);
  } else if (std::filesystem::remove(dir / kStationSettingsFile, error)) {
    removedSettings = true;
  } else if (error) {
    return fail(kExitFileFailed, (dir / kStationSettingsFile).string() + ": " + error.message());
  }

  PrintLabSummary(dir, *group, banks, source, codes.has_value(), removedSettings, out);
  if (const auto owned = OwnedByTheGroup(dir, *group); !owned.empty()) {
    PrintWarning(
        err,
        Fill(Tr("{1} belong to a member of the group {2}, who can still change them; give them "
                "to root (chown root)"),
             {Joined(owned), GroupNameOf(*group)}));
  }
  PrintKioskAccount(dir, *group, request.group.has_value(), out);
  return kExitSuccess;
}

void AddLabInitCommand(CLI::App& lab, int& status) {
  struct Options {
    LabInitRequest request;
    std::string group;
    std::string banks;
  };
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      lab, "init",
      TrLater("Make DIR a station directory: the banks, an empty student.rez and answers.jsonl the "
              "group can append to, station.conf from codes asked as codes set asks, and modes "
              "that let the group change "
              "nothing else; prints the kiosk account's /etc/passwd and autologin lines"));
  command.add_option("DIR", options->request.dir, Tr("Lab directory (made when missing)"))
      ->required();
  CLI::Option* group =
      command.add_option("--group", options->group, Tr("The kiosk account's group"));
  CLI::Option* banks =
      command.add_option("--banks", options->banks,
                         Tr("Directory of work1.dan ... work12.dan (default: the demo banks)"));
  command.add_flag("--default-codes", options->request.defaultCodes,
                   Tr("Write no station.conf: the default codes apply"));
  command.add_flag("--force", options->request.force,
                   Tr("Set up a directory that has a station's files (student.rez keeps "
                      "its lines), and copy banks the station would stop on"));
  command.callback([options, group, banks, &status] {
    LabInitRequest request = options->request;
    if (group->count() > 0) request.group = options->group;
    if (banks->count() > 0) request.banks = options->banks;
    WithSecretInput(
        [&](SecretInput& input) { status = RunLabInit(request, input, std::cout, std::cerr); });
  });
}

}  // namespace exam::admin
