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
#include <vector>

#include "admin/banks/bank_checker.h"
#include "admin/banks/station_read.h"
#include "admin/core/atomic_file.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/installed_files.h"
#include "admin/core/system_groups.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/trusted_link.h"
#include "admin/lab/codes_setup.h"
#include "admin/lab/file_mode_text.h"
#include "admin/lab/kiosk_account.h"
#include "admin/lab/lab_check_command.h"
#include "admin/lab/lab_files.h"
#include "admin/lab/seats_command.h"
#include "admin/lab/station_conf_access.h"
#include "records/answer_journal.h"
#include "records/bank_format.h"
#include "records/menu_labels.h"
#include "records/result_record.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

constexpr mode_t kLabDirMode = 0750;   // the group enters and reads, never writes
constexpr mode_t kBankMode = 0644;     // questions are no secret, but stay unchanged
constexpr mode_t kResultsMode = 0660;  // the stations append under a lock
constexpr const char* kDefaultAccount = "exam";

std::string Reason(const std::filesystem::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

// work1.dan to work12.dan, those that the banks' source holds.
std::vector<std::string> BanksIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (int n = 1; n <= kMenuEntryCount; ++n) {
    const std::string name = BankFileNameOf(n);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(dir / name, ignored)) names.push_back(name);
  }
  return names;
}

// The station's files in a lab, whatever each is, and what is there of
// each (a link is not followed).
struct LabSurvey {
  std::vector<std::pair<std::string, LabEntry>> present;
};

std::optional<LabSurvey> SurveyLab(const LabDir& lab, std::string& error) {
  LabSurvey survey;
  std::vector<std::string> names = {std::string(kResultsFile), std::string(kAnswerJournalFile),
                                    std::string(kStationSettingsFile)};
  for (int n = 1; n <= kMenuEntryCount; ++n) names.push_back(BankFileNameOf(n));
  for (const auto& name : names) {
    const auto entry = InspectLabEntry(lab, name, error);
    if (!entry) return std::nullopt;
    if (entry->type != EntryType::kMissing) survey.present.emplace_back(name, *entry);
  }
  return survey;
}

// The station's files already in the lab: those that make --force needed.
std::vector<std::string> StationFilesIn(const LabSurvey& survey) {
  std::vector<std::string> names;
  for (const auto& [name, entry] : survey.present) {
    if (name != kAnswerJournalFile) names.push_back(name);
  }
  return names;
}

// What the survey found of name; nothing when it was missing.
const LabEntry* Surveyed(const LabSurvey& survey, std::string_view name) {
  for (const auto& [present, entry] : survey.present) {
    if (present == name) return &entry;
  }
  return nullptr;
}

std::string HardLinksRefusal(const std::string& file, nlink_t links) {
  return Fill(Tr("{1} has {2} names (hard links): its group and mode would change under the others "
                 "too; remove it (rm {1}) or give it a copy of its own, and run lab init again"),
              {file, std::to_string(links)});
}

std::string ReplacedRefusal(const std::string& file) {
  return Fill(
      Tr("{1} was replaced while lab init ran; lab init changed nothing through it: look at "
         "what is there and run lab init again"),
      {file});
}

// Refusals of what lab init would otherwise change through a name someone
// else put there: a link, a FIFO or a device where a station's file
// belongs, or a file with other names (hard links), whose group and mode
// would change with it. A bank that is copied replaces whatever is there
// in one rename, so only a directory of its name is refused.
std::vector<std::string> UnsafeEntries(const LabDir& lab, const LabSurvey& survey,
                                       const std::vector<std::string>& copied) {
  std::vector<std::string> refusals;
  for (const auto& [name, entry] : survey.present) {
    const bool isCopied = std::find(copied.begin(), copied.end(), name) != copied.end();
    const std::string file = lab.Shown(name).string();
    if (isCopied) {
      if (entry.type == EntryType::kDirectory) {
        refusals.push_back(Fill(Tr("{1} is a directory, where the bank is to be copied; remove "
                                   "it and run lab init again"),
                                {file}));
      }
    } else if (entry.type != EntryType::kRegular) {
      refusals.push_back(Fill(Tr("{1} is {2}, where the station's file belongs; lab init changes "
                                 "nothing through it: remove it (rm {1}) and run lab init again"),
                              {file, EntryTypeText(entry)}));
    } else if (entry.status.st_nlink > 1 && name != kStationSettingsFile) {
      refusals.push_back(HardLinksRefusal(file, entry.status.st_nlink));
    }
  }
  return refusals;
}

// What a copied bank replaced that was no regular file, for a warning.
std::vector<std::string> ReplacedEntries(const LabDir& lab, const LabSurvey& survey,
                                         const std::vector<std::string>& copied) {
  std::vector<std::string> replaced;
  for (const auto& [name, entry] : survey.present) {
    if (entry.type != EntryType::kRegular && entry.type != EntryType::kDirectory &&
        std::find(copied.begin(), copied.end(), name) != copied.end()) {
      replaced.push_back(Fill(Tr("{1} was {2}; the bank copied replaces it"),
                              {lab.Shown(name).string(), EntryTypeText(entry)}));
    }
  }
  return replaced;
}

// Why the lab named as dir, a symbolic link, is not to be followed: a link
// that someone other than root (or the user running examctl) made, or could
// have replaced, may lead to any directory, which lab init would give the
// group and its modes. Nothing when dir is no link or a trusted one.
std::optional<std::string> UntrustedLink(const std::filesystem::path& dir) {
  struct stat link {};
  if (lstat(dir.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return std::nullopt;
  const auto maker = LinkOpenToOthers(dir, link);
  if (!maker) return std::nullopt;
  std::error_code ignored;
  const std::filesystem::path target = std::filesystem::canonical(dir, ignored);
  return Fill(
      Tr("{1} is a symbolic link to {2}, which {3} could have made or replaced: lab init "
         "follows no such link; give the directory itself"),
      {dir.string(), target.empty() ? std::string("?") : target.string(), UserNameOf(*maker)});
}

// Opens a station's file lab init is to give the group and its mode: the
// file the survey found, or a new one where it found none. What has come
// in its place since (another file, or a hard link to a file elsewhere,
// whose group and mode would change with it) is refused; the descriptor's
// own status is what counts, never the name's.
UniqueFd OpenSurveyedFile(const LabDir& lab, const LabSurvey& survey, std::string_view name,
                          int flags, std::string& error) {
  const LabEntry* before = Surveyed(survey, name);
  const std::string file = lab.Shown(name).string();
  if (before == nullptr && (flags & O_CREAT) != 0) flags |= O_EXCL;
  UniqueFd fd = OpenLabFile(lab, name, flags, kResultsMode, error);
  if (!fd) {
    std::string ignored;
    const auto now = before == nullptr ? InspectLabEntry(lab, name, ignored) : std::nullopt;
    if (now && now->type == EntryType::kRegular) error = ReplacedRefusal(file);
    return fd;
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) {
    error = Reason(lab.Shown(name));
    return {};
  }
  if (st.st_nlink > 1) {
    error = HardLinksRefusal(file, st.st_nlink);
    return {};
  }
  if (before != nullptr &&
      (st.st_dev != before->status.st_dev || st.st_ino != before->status.st_ino)) {
    error = ReplacedRefusal(file);
    return {};
  }
  // The name must still lead to what was opened: a name swapped between
  // the open and the fstat could have taken a link count down with it.
  std::string ignored;
  const auto now = InspectLabEntry(lab, name, ignored);
  if (!now || now->type != EntryType::kRegular || now->status.st_dev != st.st_dev ||
      now->status.st_ino != st.st_ino || now->status.st_nlink > 1) {
    error = ReplacedRefusal(file);
    return {};
  }
  return fd;
}

// An empty results file (or answer journal), or the one there with its
// lines kept.
bool PrepareResultsFile(const LabDir& lab, const LabSurvey& survey, std::string_view name,
                        gid_t group, std::string& error) {
  const UniqueFd fd = OpenSurveyedFile(lab, survey, name, O_WRONLY | O_CREAT, error);
  return fd && SetOpenFileAccess(fd.Get(), group, kResultsMode, lab.Shown(name), error);
}

// Copies the banks; banks the directory had before and the source lacks
// stay, with the same access as the copies.
bool CopyBanks(const std::filesystem::path& from, const std::vector<std::string>& banks,
               const LabDir& to, const LabSurvey& survey, gid_t group, std::string& error) {
  for (const auto& name : banks) {
    const auto bytes = ReadBankFile((from / name).string(), error);
    if (!bytes) return false;
    if (!WriteFileAtomicallyAt(to.Fd(), name, *bytes,
                               FileAccess{kBankMode, static_cast<uid_t>(-1), group}, to.Shown(name),
                               error)) {
      return false;
    }
  }
  for (int n = 1; n <= kMenuEntryCount; ++n) {
    const std::string name = BankFileNameOf(n);
    if (std::find(banks.begin(), banks.end(), name) != banks.end()) continue;
    if (Surveyed(survey, name) == nullptr) continue;
    const UniqueFd fd = OpenSurveyedFile(to, survey, name, O_RDONLY, error);
    if (!fd || !SetOpenFileAccess(fd.Get(), group, kBankMode, to.Shown(name), error)) return false;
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
    const auto bytes = ReadBankFile((from / name).string(), reason);
    std::error_code ignored;
    if (!bytes && std::filesystem::file_size(from / name, ignored) > kLargestBankFile && !ignored) {
      // No bank at all, and never copied: --force does not help.
      PrintError(err, reason);
      refused = true;
      continue;
    }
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
std::vector<std::string> OwnedByTheGroup(const LabDir& lab, gid_t group) {
  std::vector<std::string> names;
  std::vector<std::string> candidates = {".", std::string(kStationSettingsFile)};
  for (int n = 1; n <= kMenuEntryCount; ++n) candidates.push_back(BankFileNameOf(n));
  for (const auto& name : candidates) {
    struct stat st {};
    if (fstatat(lab.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid == geteuid()) {
      continue;
    }
    if (UserInGroup(st.st_uid, group)) {
      names.push_back((name == "." ? lab.Path().string() : name) + " (" + UserNameOf(st.st_uid) +
                      ")");
    }
  }
  return names;
}

void PrintLabSummary(const LabDir& lab, gid_t group, const std::vector<std::string>& banks,
                     const std::filesystem::path& source, bool wroteSettings, bool removedSettings,
                     std::ostream& out) {
  out << Fill(Tr("The lab directory {1} is ready, for the group {2}:"),
              {lab.Path().string(), GroupNameOf(group)});
  if (!lab.LinkTarget().empty()) {
    out << "\n  "
        << Fill(Tr("{1} is a symbolic link to {2}: the lab is there"),
                {lab.Path().string(), lab.LinkTarget().string()});
  }
  out << "\n  "
      << Fill(Tr("{1}: mode {2}, from {3}"),
              {Joined(banks), FileModeText(kBankMode), source.string()})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, the stations append to it"),
              {std::string(kResultsFile), FileModeText(kResultsMode)})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, the stations append to it"),
              {std::string(kAnswerJournalFile), FileModeText(kResultsMode)})
      << "\n  "
      << Fill(Tr("{1}: mode {2}, the stations keep their seats' states there"),
              {std::string(kSeatsDir) + "/", FileModeText(kSeatsDirMode)})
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
  const std::string account = named ? groupName : kDefaultAccount;
  const std::filesystem::path station = StationProgramPath();
  if (AccountExists(account)) {
    out << "\n"
        << Tr("The kiosk account exists already; this gives it the group, the lab as its home and "
              "the station as its shell:")
        << "\n  " << UsermodCommand(account, groupName, dir, station) << "\n";
  } else {
    out << "\n"
        << Tr("The kiosk account, a system account of the group with the lab as its home and the "
              "station as its shell (useradd also gives it the /etc/shadow line login needs):")
        << "\n  " << UseraddCommand(account, groupName, dir, station) << "\n";
  }
  out << Tr("Automatic login on a console, with `systemctl edit getty@tty1`:") << "\n"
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
  std::string reason;
  if (const auto refusal = UntrustedLink(dir)) return fail(kExitRefused, *refusal);
  // A link checked above is followed; a directory is opened as one, never
  // as a link that has taken its place since.
  struct stat named {};
  const bool followLink = lstat(dir.c_str(), &named) == 0 && S_ISLNK(named.st_mode);

  // What is there is looked at first, so that nothing is changed when any
  // of it is refused.
  std::optional<LabDir> lab;
  LabSurvey survey;
  if (std::filesystem::exists(dir, error)) {
    lab = LabDir::Open(dir, reason, followLink);
    if (!lab) return fail(kExitFileFailed, reason);
    auto found = SurveyLab(*lab, reason);
    if (!found) return fail(kExitFileFailed, reason);
    survey = std::move(*found);
  }
  if (const auto present = StationFilesIn(survey); !present.empty() && !request.force) {
    return fail(kExitRefused,
                Fill(Tr("{1} already holds {2}; --force sets it up again (student.rez keeps its "
                        "lines)"),
                     {dir.string(), Joined(present)}));
  }
  if (lab) {
    auto refusals = UnsafeEntries(*lab, survey, banks);
    if (std::string seats = SeatsDirRefusal(*lab); !seats.empty()) {
      refusals.push_back(std::move(seats));
    }
    for (const auto& refusal : refusals) PrintError(err, refusal);
    if (!refusals.empty()) return kExitRefused;
  }

  // --default-codes removes station.conf; the menu labels and the seats'
  // settings (a student's extra time among them) a lab gave in it would go
  // with it. New codes keep them instead.
  if (request.defaultCodes && lab) {
    const MenuLabels labels = LabelsKept(*lab);
    if (std::any_of(labels.begin(), labels.end(),
                    [](const std::string& label) { return !label.empty(); })) {
      return fail(kExitRefused,
                  Fill(Tr("{1} holds labels of menu entries 9 to 12, which --default-codes would "
                          "remove with it; without --default-codes lab init asks for codes and "
                          "keeps the labels"),
                       {(dir / kStationSettingsFile).string()}));
    }
    if (!SeatsKept(*lab).empty()) {
      return fail(kExitRefused,
                  Fill(Tr("{1} holds seats' names, time factors or seats turned off, which "
                          "--default-codes would remove with it; without --default-codes lab "
                          "init asks for codes and keeps them"),
                       {(dir / kStationSettingsFile).string()}));
    }
  }

  // The codes come first, so that nothing is changed when they are not given.
  std::optional<TypedLockCodes> codes;
  if (!request.defaultCodes) {
    codes = AskLockCodes(input, err);
    if (!codes) return kExitRefused;
  }

  if (!lab) {
    std::filesystem::create_directories(dir, error);
    if (error) return fail(kExitFileFailed, dir.string() + ": " + error.message());
    lab = LabDir::Open(dir, reason, false);
    if (!lab) return fail(kExitFileFailed, reason);
  }
  if (!group) group = lab->Status().st_gid;
  if (!SetOpenFileAccess(lab->Fd(), *group, kLabDirMode, dir, reason) ||
      !CopyBanks(source, banks, *lab, survey, *group, reason) ||
      !PrepareResultsFile(*lab, survey, kResultsFile, *group, reason) ||
      !PrepareResultsFile(*lab, survey, kAnswerJournalFile, *group, reason) ||
      !PrepareSeatsDir(*lab, *group, reason)) {
    return fail(kExitFileFailed, reason);
  }
  for (const auto& replaced : ReplacedEntries(*lab, survey, banks)) PrintWarning(err, replaced);
  bool removedSettings = false;
  if (codes) {
    const FileAccess settings{kStationConfMode, static_cast<uid_t>(-1), *group};
    if (!StoreLockCodes(*lab, *codes, LabelsKept(*lab), settings, reason)) {
      return fail(kExitFileFailed, reason);
    }
  } else if (unlinkat(lab->Fd(), std::string(kStationSettingsFile).c_str(), 0) == 0) {
    removedSettings = true;
  } else if (errno != ENOENT) {
    return fail(kExitFileFailed, Reason(dir / kStationSettingsFile));
  }

  PrintLabSummary(*lab, *group, banks, source, codes.has_value(), removedSettings, out);
  if (const auto owned = OwnedByTheGroup(*lab, *group); !owned.empty()) {
    PrintWarning(
        err,
        Fill(Tr("{1} belong to a member of the group {2}, who can still change them; give them "
                "to root (chown root)"),
             {Joined(owned), GroupNameOf(*group)}));
  }
  PrintKioskAccount(dir, *group, request.group.has_value(), out);

  // The lab as a station in it will find it.
  out << "\n" << Fill(Tr("What examctl lab check {1} finds:"), {dir.string()}) << "\n";
  RunLabCheck(LabCheckRequest{dir, std::nullopt}, out, err);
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
              "nothing else; prints the kiosk account's useradd and autologin lines"));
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
