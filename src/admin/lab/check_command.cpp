/*
 * Gathers errors, warnings and notes about a lab directory in one Diagnostics, which RunLabCheck
 * prints at the end, with the mending command where a finding has one. The directory's own group
 * stands for the kiosk accounts whenever mode bits are judged. station.conf must be looked at
 * before the banks, because its labels decide whether a missing bank above entry 8 is an error.
 * When an account is named, its passwd entry is compared with the lab and a child process then
 * tries the files under its ids, which catches what modes alone do not show, such as a parent
 * directory it cannot search. Among the findings, only errors change the exit status.
 */
#include "admin/lab/check_command.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <variant>
#include <vector>

#include "admin/banks/bank_checker.h"
#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/installed_files.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/lab/account_probe.h"
#include "admin/lab/lab_files.h"
#include "admin/lab/lab_share.h"
#include "admin/lab/system_groups.h"
#include "base/cp866.h"
#include "base/file_bytes.h"
#include "records/answer_journal.h"
#include "records/menu_labels.h"
#include "records/result_record.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

// Menu entries 1 to 8 need no label from station.conf, so CheckBank reports their banks as errors
// when missing, whatever the labels say. Entries above 8 count as offered only when they have a
// label.
constexpr int kBuiltInEntries = 8;
// These are the bits of one octal digit of a mode, so they fit what GroupRights returns and not a
// whole st_mode. The probes' kinds of the same names are scoped in ProbeKind and do not clash with
// them.
constexpr mode_t kRead = 4;
constexpr mode_t kWrite = 2;
constexpr mode_t kSearch = 1;

// A finding's text with the command that mends it.
std::string WithFix(const std::string& what, const std::string& fix) {
  return Fill(Tr("{1} (fix: {2})"), {what, fix});
}

// The rights the lab's group has on a file, as three bits (read, write,
// search): the group's when it is the file's group, everyone's otherwise.
mode_t GroupRights(const struct stat& st, gid_t group) {
  // The digits are not added together: the kernel judges a member of the file's group by the group
  // digit alone, even when everyone's digit grants more. Mode 0604 in the lab's group gives 0,
  // while the same mode in another group gives 4.
  return st.st_gid == group ? (st.st_mode >> 3) & 7 : st.st_mode & 7;
}

// Whether a member of the group, not root nor the user checking, owns it.
bool OwnedByMember(const struct stat& st, gid_t group) {
  // Leaving out the effective user means the answer depends on who runs the check: a group member
  // who owns the lab is not warned about it, but root, checking the same lab, is told of that
  // owner.
  return st.st_uid != 0 && st.st_uid != geteuid() && UserInGroup(st.st_uid, group);
}

// Both divisions round down, so the text may show less than there is but not more: 7,900,000 bytes
// give "7 MiB", and 1023 bytes give "0 KiB".
std::string SizeText(unsigned long long bytes) {
  constexpr unsigned long long kMiB = 1024 * 1024;
  if (bytes >= kMiB) return Fill(Tr("{1} MiB"), {std::to_string(bytes / kMiB)});
  return Fill(Tr("{1} KiB"), {std::to_string(bytes / 1024)});
}

// The command that puts an empty file the group appends to in place.
std::string InstallCommand(const std::string& group, const std::string& file) {
  // Mode 0660 gives the group both reading and writing, the two rights that CheckAppendedFile asks
  // for; a file put in place this way therefore passes that check when the group is the lab's.
  return "install -o root -g " + group + " -m 0660 /dev/null " + file;
}

// The command that puts the file a link leads to in the link's place.
std::string UnlinkCommand(const std::string& file) {
  // The shell resolves the link before cp starts, while the link is still there. Without
  // --remove-destination, cp would follow the link, find source and destination to be one file and
  // refuse.
  return "cp --remove-destination \"$(readlink -f " + file + ")\" " + file;
}

// Runs the separate checks on one open lab and adds what they find to the caller's Diagnostics. It
// keeps references to both, so they must outlive it. The checks carry no state from one to the
// next except the labels, which CheckStationConf returns and the caller hands to CheckBank.
class LabChecker {
 public:
  LabChecker(const LabDir& lab, Diagnostics& findings)
      : lab_(lab),
        findings_(findings),
        group_(lab.Status().st_gid),
        groupName_(GroupNameOf(group_)),
        dir_(lab.Path().lexically_normal().string()) {}

  void CheckDirectory();
  MenuLabels CheckStationConf();
  void CheckBank(int n, const MenuLabels& labels);
  void CheckAppendedFile(std::string_view name);
  void CheckAccount(const std::string& name);

 private:
  std::string File(std::string_view name) const { return lab_.Shown(name).string(); }
  // The entry, or nothing when the directory cannot be searched: then the
  // directory's finding says why.
  std::optional<LabEntry> Entry(std::string_view name) const {
    // The reason is dropped here, and callers that get nothing add no finding of their own.
    // RunLabCheck makes the same inspection once beforehand and stops with the reason if it fails.
    std::string ignored;
    return InspectLabEntry(lab_, name, ignored);
  }
  // A link's target as the station meets it: an error when it leads to no
  // regular file.
  void CheckLinkTarget(std::string_view name, const std::string& consequence,
                       const std::string& fix);
  void CheckOwner(std::string_view name, const struct stat& st);
  void AddProbeFindings(const std::string& account, const std::filesystem::path& home,
                        const AccountIds& ids);

  const LabDir& lab_;
  Diagnostics& findings_;
  // Declared before groupName_ on purpose: members are initialized in the order of declaration,
  // and the name is looked up from this id.
  gid_t group_;
  std::string groupName_;
  // The normalized path as text, for findings and for the commands they suggest: "./lab" becomes
  // "lab". It stays relative if the user gave a relative path, so such a command fits the
  // directory the check was run from.
  std::string dir_;
};

// Judges the directory by its status, then its file system by the open descriptor. Since group_ is
// taken from this same status, GroupRights reads the group digit here, and the test of S_IWGRP
// needs no comparison of groups.
void LabChecker::CheckDirectory() {
  const struct stat& st = lab_.Status();
  if (!lab_.LinkTarget().empty()) {
    findings_.Note(dir_, 0,
                   Fill(Tr("a symbolic link to {1}: the stations find the lab there"),
                        {VisibleText(lab_.LinkTarget().string())}));
  }
  const mode_t rights = GroupRights(st, group_);
  if ((rights & kSearch) == 0) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("its group {1} cannot enter it: no station can read a bank "
                                    "or write a record"),
                                 {groupName_}),
                            "chmod g+rx " + dir_));
  }
  // The wider right is tested first, and only one of the two warnings is given: a directory of
  // mode 0777 is reported as open to any user, without a second line about its group. After the
  // suggested chmod o-w, a new check would report the group.
  if ((st.st_mode & S_IWOTH) != 0) {
    findings_.Warning(dir_, 0,
                      WithFix(Tr("any user can add, remove and replace files in it (a student "
                                 "could replace the banks or station.conf)"),
                              "chmod o-w " + dir_));
  } else if ((st.st_mode & S_IWGRP) != 0) {
    findings_.Warning(dir_, 0,
                      WithFix(Fill(Tr("its group {1} can add, remove and replace files in it (a "
                                      "kiosk account could replace the banks or station.conf)"),
                                   {groupName_}),
                              "chmod g-w " + dir_));
  }
  if (OwnedByMember(st, group_)) {
    findings_.Warning(dir_, 0,
                      WithFix(Fill(Tr("it belongs to {1}, a member of its group {2}, who can "
                                      "change its mode and replace what it holds"),
                                   {UserNameOf(st.st_uid), groupName_}),
                              "chown root " + dir_));
  }
  if (group_ == 0) {
    findings_.Note(dir_, 0,
                   WithFix(Tr("its group is root's: the kiosk accounts read and append through "
                              "a group of their own, which the lab's files are given"),
                           "examctl lab init " + dir_ + " --group GROUP --force"));
  }
  // When the file system cannot be queried, neither of the two findings below is made and the
  // check goes on.
  struct statvfs fs {};
  if (fstatvfs(lab_.Fd(), &fs) == 0) {
    // f_bavail counts the blocks that unprivileged users may still take, which leaves out any
    // reserve kept for root, and f_frsize is the unit of that count. Both are widened before
    // multiplying, so that the product does not overflow where these types have 32 bits.
    const unsigned long long free =
        static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
    // A read-only mount comes first, because free space does not matter where nothing can be
    // written. Otherwise anything under 8,388,608 bytes is a warning, and exactly that many is
    // enough.
    if ((fs.f_flag & ST_RDONLY) != 0) {
      findings_.Error(dir_, 0,
                      WithFix(Tr("its file system is mounted read-only: no station can write a "
                                 "record"),
                              "mount -o remount,rw"));
    } else if (free < kDayOfRecordsBytes) {
      findings_.Warning(dir_, 0,
                        WithFix(Fill(Tr("{1} free on its file system, less than a day of records "
                                        "needs ({2}: 500 stations, ten tests each)"),
                                     {SizeText(free), SizeText(kDayOfRecordsBytes)}),
                                Tr("make room on that file system")));
    }
  }
}

// Completes the warning that the caller has already given for the link itself, so a broken link
// yields two findings. The consequence and the fix come from the caller, because they differ
// between a bank, station.conf and the appended files. A link to a regular file adds nothing here.
void LabChecker::CheckLinkTarget(std::string_view name, const std::string& consequence,
                                 const std::string& fix) {
  struct stat target {};
  // fstatat needs a terminated string, which a string_view does not promise.
  const std::string file(name);
  const std::string remedy = Fill(Tr("rm {1}, then {2}"), {File(name), fix});
  // Flag 0 makes fstatat follow the link, so a dangling link fails with ENOENT and a circle of
  // links with ELOOP. With AT_SYMLINK_NOFOLLOW it would describe the link and never its target.
  if (fstatat(lab_.Fd(), file.c_str(), &target, 0) != 0) {
    findings_.Error(
        File(name), 0,
        WithFix(Fill(Tr("it leads to nothing ({1}): {2}"), {std::strerror(errno), consequence}),
                remedy));
  } else if (!S_ISREG(target.st_mode)) {
    findings_.Error(File(name), 0,
                    WithFix(Fill(Tr("it leads to no regular file: {1}"), {consequence}), remedy));
  }
}

// Ownership is judged apart from the mode, since an owner can give back to himself with chmod
// whatever right the mode withholds. The warning therefore stands even for a file of mode 0444.
void LabChecker::CheckOwner(std::string_view name, const struct stat& st) {
  if (OwnedByMember(st, group_)) {
    findings_.Warning(File(name), 0,
                      WithFix(Fill(Tr("it belongs to {1}, a member of the group {2}, who can "
                                      "change it whatever its mode"),
                                   {UserNameOf(st.st_uid), groupName_}),
                              "chown root " + File(name)));
  }
}

// Returns the labels only when the file is a regular one that not everyone can write, and that was
// read and parsed. On each other path they come back as default-made, and CheckBank then goes by
// blank labels for the entries above 8.
MenuLabels LabChecker::CheckStationConf() {
  const std::string_view name = kStationSettingsFile;
  const std::string file = File(name);
  const auto entry = Entry(name);
  if (!entry) return {};
  const std::string notStarting = Tr("the station does not start with it");
  switch (entry->type) {
    case EntryType::kMissing:
      findings_.Note(file, 0,
                     WithFix(Tr("missing: the default lock codes QZM, WXP and VNB apply"),
                             "examctl codes set " + dir_));
      return {};
    case EntryType::kLink:
      findings_.Warning(file, 0,
                        WithFix(Fill(Tr("{1}: the station reads what it leads to, codes set and "
                                        "labels set replace no link, and whoever can change what "
                                        "it leads to can set codes"),
                                     {EntryTypeText(*entry)}),
                                UnlinkCommand(file)));
      // The link's content is not parsed, so no labels are returned from it. Only the kind of its
      // target is looked at.
      CheckLinkTarget(name, notStarting, "examctl codes set " + dir_);
      return {};
    case EntryType::kRegular:
      break;
    default:
      findings_.Error(file, 0,
                      WithFix(Fill(Tr("{1}: {2}"), {EntryTypeText(*entry), notStarting}),
                              "rm " + file + " && examctl codes set " + dir_));
      return {};
  }
  const struct stat& st = entry->status;
  MenuLabels labels;
  // A file that any user can write is refused by the station whatever it holds, so its content is
  // not read and one error stands for it. The checks of rights and owner after this block still
  // run, and one file can thus collect several findings.
  if ((st.st_mode & S_IWOTH) != 0) {
    findings_.Error(file, 0,
                    WithFix(Tr("any user can write it, so the station refuses it and does not "
                               "start"),
                            "chmod o-w " + file));
  } else {
    std::string reason;
    const auto bytes = ReadLabFile(lab_, name, reason, kLargestSettingsFile);
    if (!bytes) {
      findings_.Error(
          file, 0,
          WithFix(Fill(Tr("{1}: {2}"), {reason, notStarting}), "examctl codes set " + dir_));
    } else {
      // The parser gives back either settings or an error. The error knows its line, which is
      // passed on to the finding; the other findings here concern the file as a whole and pass 0.
      auto parsed = ParseStationSettings(*bytes, file);
      if (const auto* error = std::get_if<SettingsError>(&parsed)) {
        findings_.Error(file, error->line,
                        WithFix(Fill(Tr("{1}: {2}"), {error->message, notStarting}),
                                "examctl codes set " + dir_));
      } else {
        labels = std::get<StationSettings>(parsed).labels;
      }
    }
  }
  const mode_t rights = GroupRights(st, group_);
  if ((rights & kRead) == 0) {
    findings_.Error(file, 0,
                    WithFix(Fill(Tr("its group {1} cannot read it: the station stops at once "
                                    "(with automatic login, a login loop)"),
                                 {groupName_}),
                            "chgrp " + groupName_ + " " + file + " && chmod g+r " + file));
  }
  // The group's write bit matters only when the file's group is the lab's. With another group, the
  // kiosk accounts fall under everyone's bits, and a file writable through those was reported
  // above.
  if (st.st_gid == group_ && (st.st_mode & S_IWGRP) != 0) {
    findings_.Warning(file, 0,
                      WithFix(Fill(Tr("its group {1} can write it: a kiosk account could set "
                                      "codes of its own"),
                                   {groupName_}),
                              "chmod g-w " + file));
  }
  CheckOwner(name, st);
  return labels;
}

// Checks one menu entry in three steps: whether the entry's file exists and is regular, what the
// bank checker says of its content, and who may read or change it. A file that cannot be read
// still goes through the last step, so the cause may show up as a second finding.
void LabChecker::CheckBank(int n, const MenuLabels& labels) {
  const std::string name = BankFileNameOf(n);
  const std::string file = File(name);
  const std::string entryText = std::to_string(n);
  // The number is tested first so that entries 1 to 8 never reach the subtraction, which is only
  // meant for entries that have a place in the labels and would otherwise risk an index far out of
  // range.
  const bool labelled =
      n > kBuiltInEntries && !labels[static_cast<std::size_t>(n - kFirstLabelledEntry)].empty();
  const auto entry = Entry(name);
  if (!entry) return;
  const std::string build = "examctl bank build SOURCE -o " + file;
  const std::string stops =
      Fill(Tr("the station stops when a student chooses menu entry {1}"), {entryText});
  switch (entry->type) {
    // Three outcomes: entries 1 to 8 give an error, a labelled entry above 8 gives an error that
    // also offers blanking the label, and an unlabelled one gives nothing, as a blank entry needs
    // no bank.
    case EntryType::kMissing:
      if (n <= kBuiltInEntries) {
        findings_.Error(file, 0,
                        WithFix(Fill(Tr("missing: menu entry {1} opens it, and the station stops "
                                        "there after the student has typed surname and group"),
                                     {entryText}),
                                build));
      } else if (labelled) {
        findings_.Error(
            file, 0,
            WithFix(Fill(Tr("missing, but station.conf gives menu entry {1} a label: "
                            "the station stops when a student chooses it"),
                         {entryText}),
                    build + Fill(Tr(", or blank the entry: examctl labels set {1} '' {2}"),
                                 {entryText, dir_})));
      }
      return;
    case EntryType::kLink:
      findings_.Warning(file, 0,
                        WithFix(Fill(Tr("{1}: a station reads what it leads to, but lab check "
                                        "reads no link, so the bank is not checked, and lab init "
                                        "--force replaces it"),
                                     {EntryTypeText(*entry)}),
                                UnlinkCommand(file)));
      CheckLinkTarget(name, stops, build);
      return;
    case EntryType::kRegular:
      break;
    default:
      findings_.Error(
          file, 0,
          WithFix(Fill(Tr("{1}: the station cannot read a bank from it"), {EntryTypeText(*entry)}),
                  Fill(Tr("remove it, then {1}"), {build})));
      return;
  }
  const struct stat& st = entry->status;
  std::string reason;
  if (const auto bytes = ReadLabFile(lab_, name, reason)) {
    // The bank's own findings are collected apart, so that its errors can be copied one by one
    // with their lines while its warnings shrink to a single note with their number. A bank with 2
    // errors and 5 warnings adds three findings to the lab's.
    Diagnostics bank;
    // The qualified name is needed: inside the class, plain CheckBank means this member function,
    // which hides the bank checker's function of the same name.
    exam::admin::CheckBank(*bytes, file, bank);
    for (const auto& d : bank.All()) {
      if (d.severity == Severity::Error) findings_.Add(d.file, d.line, d.severity, d.message);
    }
    if (const int warnings = bank.Count(Severity::Warning); warnings > 0) {
      findings_.Note(file, 0,
                     WithFix(Fill(TrN("bank check has {1} warning about it: the station works "
                                      "with it, though not quite as meant",
                                      "bank check has {1} warnings about it: the station works "
                                      "with it, though not quite as meant",
                                      static_cast<unsigned long>(warnings)),
                                  {std::to_string(warnings)}),
                             "examctl bank check " + file));
    }
  } else {
    findings_.Error(file, 0, WithFix(Fill(Tr("{1}: {2}"), {reason, stops}), build));
  }
  if ((GroupRights(st, group_) & kRead) == 0) {
    findings_.Error(file, 0,
                    WithFix(Fill(Tr("its group {1} cannot read it: {2}"), {groupName_, stops}),
                            "chgrp " + groupName_ + " " + file + " && chmod 0644 " + file));
  }
  if ((st.st_mode & S_IWOTH) != 0) {
    findings_.Warning(file, 0,
                      WithFix(Tr("any user can change this bank (a student could rewrite its "
                                 "answers)"),
                              "chmod o-w " + file));
  } else if (st.st_gid == group_ && (st.st_mode & S_IWGRP) != 0) {
    findings_.Warning(file, 0,
                      WithFix(Fill(Tr("its group {1} can change this bank (a kiosk account could "
                                      "rewrite its answers)"),
                                   {groupName_}),
                              "chmod g-w " + file));
  }
  CheckOwner(name, st);
  // The reverse of the labelled but missing bank: the file is there and the entry has no label.
  // This holds only for regular files, as the other kinds have returned above.
  if (n > kBuiltInEntries && !labelled) {
    findings_.Note(file, 0,
                   WithFix(Fill(Tr("menu entry {1} is blank, but a student who chooses it gets "
                                   "this bank"),
                                {entryText}),
                           "examctl labels set " + entryText + " TEXT " + dir_));
  }
}

// Serves both files that stations append to. They differ when missing: no journal is just a note,
// whereas a missing results file is a warning or an error, depending on whether the directory's
// group could create it.
void LabChecker::CheckAppendedFile(std::string_view name) {
  const bool results = name == kResultsFile;
  const std::string file = File(name);
  const auto entry = Entry(name);
  if (!entry) return;
  const std::string lost = results ? Tr("every record written there is lost")
                                   : Tr("every answer journal line written there is lost");
  switch (entry->type) {
    case EntryType::kMissing:
      if (!results) {
        findings_.Note(file, 0,
                       WithFix(Tr("missing: the stations keep no answer journal"),
                               InstallCommand(groupName_, file)));
      } else if ((GroupRights(lab_.Status(), group_) & kWrite) != 0) {
        findings_.Warning(file, 0,
                          WithFix(Tr("missing: the first station creates it as its account, "
                                     "with that account's umask, which may keep the other "
                                     "stations from appending"),
                                  InstallCommand(groupName_, file)));
      } else {
        findings_.Error(file, 0,
                        WithFix(Tr("missing, and the stations cannot create it (their group "
                                   "cannot write the directory): every record is lost"),
                                InstallCommand(groupName_, file)));
      }
      return;
    case EntryType::kLink:
      findings_.Warning(file, 0,
                        WithFix(Fill(Tr("{1}: the stations append to what it leads to, and lab "
                                        "init refuses it"),
                                     {EntryTypeText(*entry)}),
                                UnlinkCommand(file)));
      CheckLinkTarget(name, lost, InstallCommand(groupName_, file));
      return;
    case EntryType::kRegular:
      break;
    default:
      findings_.Error(file, 0,
                      WithFix(Fill(Tr("{1}: {2}"), {EntryTypeText(*entry), lost}),
                              Fill(Tr("remove it, then {1}"), {InstallCommand(groupName_, file)})));
      return;
  }
  // The station opens the file to read and write: it reads back what it
  // must restore when a write fails.
  if ((GroupRights(entry->status, group_) & (kRead | kWrite)) != (kRead | kWrite)) {
    findings_.Error(file, 0,
                    WithFix(Fill(Tr("its group {1} cannot append to it (a station opens it to "
                                    "read and write): {2}"),
                                 {groupName_, lost}),
                            "chgrp " + groupName_ + " " + file + " && chmod 0660 " + file));
  }
}

// The lines of /etc/shells.
bool ListedShell(const std::filesystem::path& shell) {
  // Compares whole lines with the shell as passwd spells it, without resolving links, so "/bin/sh"
  // does not match a line "/bin/sh2". A file that cannot be read counts as not listing the shell.
  std::string bytes;
  if (ReadFileBytes("/etc/shells", bytes, 1 << 20) != 0) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its newline. For "/bin/sh\n/bin/bash", 17 bytes long, the second line
    // starts at 8 and ends at 17; start then becomes 18 and the loop ends.
    if (end == std::string::npos) end = bytes.size();
    if (bytes.compare(start, end - start, shell.string()) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Makes paths comparable by resolving links and dots as far as the path exists, and tidying the
// rest as text. It does not throw for a file system error: the result is then empty, and the path
// is returned as it was given.
std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ignored;
  auto canonical = std::filesystem::weakly_canonical(path, ignored);
  return canonical.empty() ? path : canonical;
}

// Checks the account in the order a login uses it: that it exists, its group, its home, its shell.
// An unknown account ends the check, but the other findings do not exclude one another, so a
// single run can report them together. Trying the files comes last.
void LabChecker::CheckAccount(const std::string& name) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The lab may be given as ".", so it is made absolute before it is compared with the home or
  // written into a command.
  const std::filesystem::path labPath = Canonical(std::filesystem::absolute(lab_.Path()));
  const std::filesystem::path station = StationProgramPath();
  // An unknown name can come back as success with found left null, so both are tested. The strings
  // in the entry point into buffer, which must live until they have been copied into the paths
  // below.
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("there is no account named {1}"), {name}),
                            "useradd --gid " + groupName_ + " --home-dir " + labPath.string() +
                                " --shell " + station.string() + " " + name));
    return;
  }
  const uid_t uid = found->pw_uid;
  const std::filesystem::path home = found->pw_dir;
  const std::filesystem::path shell = found->pw_shell;
  if (!UserInGroup(uid, group_)) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("the account {1} is not in the lab's group {2}, through which "
                                    "a station reads station.conf and appends its records"),
                                 {name, groupName_}),
                            "usermod -a -G " + groupName_ + " " + name));
  }
  if (Canonical(home) != labPath) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("the account {1} has the home {2}: its station starts there, "
                                    "not in this lab"),
                                 {name, VisibleText(home.string())}),
                            "usermod -d " + labPath.string() + " " + name));
  }
  // Both sides are resolved, so a shell that is a link to the station counts as the station.
  // Whether it can be run and whether it is listed are asked only of the station: another shell
  // ends at the warning.
  if (Canonical(shell) != Canonical(station)) {
    findings_.Warning(dir_, 0,
                      WithFix(Fill(Tr("the account {1} has the shell {2}, not the station {3}: "
                                      "logging in starts no station unless its profile runs one"),
                                   {name, VisibleText(shell.string()), station.string()}),
                              "usermod -s " + station.string() + " " + name));
  } else if (access(shell.c_str(), X_OK) != 0) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("the account {1} has the shell {2}, which cannot be run "
                                    "({3}): its login ends at once"),
                                 {name, VisibleText(shell.string()), std::strerror(errno)}),
                            "apt install exam-station"));
  } else if (!ListedShell(shell)) {
    findings_.Note(dir_, 0,
                   WithFix(Fill(Tr("{1} is not listed in /etc/shells, which some services "
                                   "require of a login shell"),
                                {VisibleText(shell.string())}),
                           "add-shell " + shell.string()));
  }
  const auto ids = AccountIdsOf(name);
  if (!ids) return;
  // Only root can take on another account's ids. A user checking his own account needs no change
  // of ids, so he goes on to the probes as well.
  if (geteuid() != 0 && geteuid() != uid) {
    findings_.Note(
        dir_, 0,
        Fill(Tr("only the modes were checked: trying the files as {1} needs root"), {name}));
    return;
  }
  // The lab's resolved path is passed on, not the home from passwd, which may differ and has been
  // reported if it does. The probes therefore tell about this lab even when the account's login
  // would start elsewhere.
  AddProbeFindings(name, labPath, *ids);
}

// Works in two passes: it builds the list of probes from what is in the lab, has them all run in
// one child, then turns the results into findings. The parameter home holds the lab's path here,
// as CheckAccount passes it.
void LabChecker::AddProbeFindings(const std::string& account, const std::filesystem::path& home,
                                  const AccountIds& ids) {
  // Each result is matched to its probe by position, so this list must keep its order between the
  // call and the loop that reads the results.
  std::vector<Probe> probes;
  // What a station reads and appends to.
  for (int n = 1; n <= kMenuEntryCount; ++n) {
    const auto entry = Entry(BankFileNameOf(n));
    if (entry && entry->type != EntryType::kMissing)
      probes.push_back({BankFileNameOf(n), ProbeKind::kRead});
  }
  if (const auto entry = Entry(kStationSettingsFile); entry && entry->type != EntryType::kMissing) {
    probes.push_back({std::string(kStationSettingsFile), ProbeKind::kRead});
  }
  for (const std::string_view name : {kResultsFile, kAnswerJournalFile}) {
    const auto entry = Entry(name);
    // Other kinds, such as a directory, are left out, because CheckAppendedFile has already
    // reported them as errors.
    if (entry && (entry->type == EntryType::kRegular || entry->type == EntryType::kLink)) {
      probes.push_back({std::string(name), ProbeKind::kAppend});
    }
  }
  // And everything else in the lab, which it should not be able to change.
  probes.push_back({".", ProbeKind::kWrite});
  // closedir closes the descriptor that fdopendir was given, so a duplicate is handed over and the
  // lab's own stays open.
  if (DIR* listing = fdopendir(dup(lab_.Fd()))) {
    while (const dirent* item = readdir(listing)) {
      const std::string name = item->d_name;
      // The directory has its probe already, ".." lies outside the lab, and the two appended files
      // are meant to be written by the account. What remains includes the banks and station.conf,
      // which thus get a second probe: one that must succeed at reading and one that should fail
      // at writing.
      if (name == "." || name == ".." || name == kResultsFile || name == kAnswerJournalFile) {
        continue;
      }
      probes.push_back({name, ProbeKind::kWrite});
    }
    closedir(listing);
  }
  std::string error;
  const auto results = ProbeAsAccount(home, ids, probes, error);
  if (!results) {
    findings_.Error(dir_, 0, Fill(Tr("cannot check it as the account {1}: {2}"), {account, error}));
    return;
  }
  // When the account cannot even open the directory, one error about the path stands in for the
  // same failure repeated for every file.
  if (results->reach != 0) {
    findings_.Error(dir_, 0,
                    WithFix(Fill(Tr("the account {1} cannot open the lab ({2}): its station "
                                    "can read no bank"),
                                 {account, std::strerror(results->reach)}),
                            Fill(Tr("let the group {1} search {2} and each directory above it "
                                    "(chmod g+x or o+x)"),
                                 {groupName_, home.string()})));
    return;
  }
  for (std::size_t i = 0; i < probes.size(); ++i) {
    const Probe& probe = probes[i];
    const int result = results->probes[i];
    // Names from the listing pass through VisibleText before they are shown, while the probe
    // itself used the name as it is in the directory.
    const std::string file = probe.name == "." ? dir_ : File(VisibleText(probe.name));
    switch (probe.kind) {
      case ProbeKind::kRead:
        if (result != 0) {
          findings_.Error(file, 0,
                          WithFix(Fill(Tr("the account {1} cannot read it ({2})"),
                                       {account, std::strerror(result)}),
                                  "chgrp " + groupName_ + " " + file + " && chmod g+r " + file));
        }
        break;
      case ProbeKind::kAppend:
        if (result != 0) {
          findings_.Error(file, 0,
                          WithFix(Fill(Tr("the account {1} cannot append to it ({2}): its "
                                          "station loses what it writes there"),
                                       {account, std::strerror(result)}),
                                  "chgrp " + groupName_ + " " + file + " && chmod 0660 " + file));
        }
        break;
      // Here the sense is turned round: success is the finding, since the account should not be
      // able to write these, and an errno is the wanted outcome. It is a warning and not an error,
      // so on its own it leaves the exit status at success.
      case ProbeKind::kWrite:
        if (result == 0) {
          findings_.Warning(
              file, 0,
              WithFix(probe.name == "."
                          ? Fill(Tr("the account {1} can add, remove and replace files in it"),
                                 {account})
                          : Fill(Tr("the account {1} can change it"), {account}),
                      "chown root " + file + " && chmod g-w,o-w " + file));
        }
        break;
    }
  }
}

}  // namespace

int RunLabCheck(const LabCheckRequest& request, std::ostream& out, std::ostream& err) {
  std::string error;
  const auto lab = LabDir::Open(request.dir, error);
  if (!lab) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  // The directory must be searchable to be checked at all.
  if (const auto probe = InspectLabEntry(*lab, kResultsFile, error); !probe) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  Diagnostics findings;
  LabChecker checker(*lab, findings);
  checker.CheckDirectory();
  CheckLabShare(*lab, findings);
  const MenuLabels labels = checker.CheckStationConf();
  for (int n = 1; n <= kMenuEntryCount; ++n) checker.CheckBank(n, labels);
  checker.CheckAppendedFile(kResultsFile);
  checker.CheckAppendedFile(kAnswerJournalFile);
  if (request.account) checker.CheckAccount(*request.account);

  // Nothing is printed until all checks are done, so the findings and the closing line come out
  // together and the errors can be counted first.
  for (const auto& finding : findings.All()) out << FormatDiagnostic(finding) << "\n";
  const int errors = findings.Count(Severity::Error);
  const std::string dir = lab->Path().lexically_normal().string();
  if (errors > 0) {
    out << Fill(TrN("{1} error: a station in {2} would stop or lose a record",
                    "{1} errors: a station in {2} would stop or lose a record",
                    static_cast<unsigned long>(errors)),
                {std::to_string(errors), dir})
        << "\n";
    return kExitRefused;
  }
  out << Fill(Tr("Nothing in {1} would stop a station or lose a record."), {dir}) << "\n";
  return kExitSuccess;
}

void AddLabCheckCommand(CLI::App& lab, int& status) {
  struct Options {
    std::string dir = ".";
    std::string account;
  };
  // The callback runs when the command line is parsed, after this function has returned. The
  // options are therefore shared: CLI writes into them, and the callback's copy of the pointer
  // keeps them alive. status is held by reference and must outlive the parsing.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      lab, "check",
      TrLater("Look at DIR as a station in it will: the banks, station.conf, student.rez and "
              "answers.jsonl, the directory's modes and free space, and with --account the kiosk "
              "account, also checked as that account; one finding a line, with the command that "
              "mends it"));
  command.add_option("DIR", options->dir, Tr("Lab directory"))->capture_default_str();
  CLI::Option* account = command.add_option(
      "--account", options->account,
      Tr("The kiosk account: its group, shell and home, and what it can read and change"));
  command.callback([options, account, &status] {
    LabCheckRequest request;
    request.dir = options->dir;
    // The count tells an option that was given from one left out, which an empty string alone
    // could not: without --account the request's account stays unset and RunLabCheck skips
    // CheckAccount.
    if (account->count() > 0) request.account = options->account;
    status = RunLabCheck(request, std::cout, std::cerr);
  });
}

}  // namespace exam::admin
