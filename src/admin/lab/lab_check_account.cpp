/*
 * Checks a kiosk account in two stages and adds what it finds to the lab's findings.
 * CheckKioskAccount first holds the passwd entry's group, home and shell and the shadow line
 * against the lab. Then, when run as root or as the account itself, LabProbes plans what to try,
 * ProbeAsAccount tries it and AddProbeFindings turns the results into findings. A wrong group,
 * home or shell does not keep the second stage from running, so one run can show all of it. Fixes
 * are text for the administrator; nothing here carries them out.
 */
#include "admin/lab/lab_check_account.h"

#include <dirent.h>
#include <pwd.h>
#include <shadow.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "admin/core/installed_files.h"
#include "admin/core/system_groups.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/lab/kiosk_account.h"
#include "admin/lab/lab_check_files.h"
#include "base/file_bytes.h"
#include "records/answer_journal.h"
#include "records/menu_labels.h"
#include "records/result_record.h"
#include "records/seat_state.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

// The shadow file counts days and time() counts seconds; this converts in both directions.
constexpr long kSecondsPerDay = 86400;

// Whether the lines of /etc/shells list the shell.
bool ListedShell(const std::filesystem::path& shell) {
  // Each line is compared whole, so a comment line or a longer path that begins like the shell
  // does not match. When the file cannot be read, no shell counts as listed.
  std::string bytes;
  if (ReadFileBytes("/etc/shells", bytes, 1 << 20) != 0) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The last line may have no newline and then ends with the file. With the 7 bytes "/bin/sh",
    // end is 7 and start becomes 8, which ends the loop.
    if (end == std::string::npos) end = bytes.size();
    if (bytes.compare(start, end - start, shell.string()) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Lets two spellings of one place compare equal, such as a link and what it leads to.
// weakly_canonical accepts a path whose last parts do not exist; on an error it gives an empty
// path, and the path is then used as it came.
std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code ignored;
  auto canonical = std::filesystem::weakly_canonical(path, ignored);
  return canonical.empty() ? path : canonical;
}

// The account's line of the shadow file, as far as a login asks of it.
struct ShadowLine {
  long expire = -1;  // the day (since 1970) the account expires; -1: never
};

// kNoLine and kUnreadable are kept apart because only the first shows that a login will be
// refused; the second says no more than that this process could not open the file.
enum class ShadowFound { kLine, kNoLine, kUnreadable };

ShadowFound FindShadowLine(const std::filesystem::path& file, const std::string& name,
                           ShadowLine& line) {
  // The "e" closes the stream on exec, so no program started meanwhile inherits the open shadow
  // file.
  FILE* stream = std::fopen(file.c_str(), "re");
  if (stream == nullptr) return ShadowFound::kUnreadable;
  std::vector<char> buffer(16384);
  spwd entry{};
  spwd* found = nullptr;
  ShadowFound result = ShadowFound::kNoLine;
  while (fgetspent_r(stream, &entry, buffer.data(), buffer.size(), &found) == 0) {
    if (found != nullptr && name == found->sp_namp) {
      // The entry's strings lie in buffer, which ends with this function, so just the number is
      // copied out. The first line with the name decides.
      line.expire = found->sp_expire;
      result = ShadowFound::kLine;
      break;
    }
  }
  std::fclose(stream);
  return result;
}

// A day since 1970 as 2026-09-01.
std::string DayText(long day) {
  // Day 20697 times 86400 is 1788220800 seconds, which gives 2026-09-01. gmtime_r keeps it in UTC;
  // local time west of Greenwich would show the day before.
  const std::time_t time = static_cast<std::time_t>(day) * kSecondsPerDay;
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// What a login asks before it starts the account's shell: a password line
// (su and login refuse an account without one with "Authentication
// failure", agetty --autologin's login too) and an account not expired.
void CheckLogin(const LabCheckContext& lab, const passwd& account,
                const std::filesystem::path& shadowFile) {
  const std::string name = account.pw_name;
  // A password kept in /etc/passwd itself needs no shadow line.
  if (std::strcmp(account.pw_passwd, "x") != 0) return;
  ShadowLine line;
  switch (FindShadowLine(shadowFile, name, line)) {
    case ShadowFound::kUnreadable:
      return;  // not root: the note about trying the files says so
    case ShadowFound::kNoLine:
      lab.findings.Error(lab.dir, 0,
                         WithFix(Fill(Tr("the account {1} has no line in {2}: su and login, "
                                         "agetty --autologin's too, refuse it with "
                                         "\"Authentication failure\""),
                                      {name, shadowFile.string()}),
                                 "pwconv"));
      return;
    case ShadowFound::kLine:
      break;
  }
  const long today = static_cast<long>(std::time(nullptr) / kSecondsPerDay);
  // The account is refused from the expiry day itself: with 20697 in the file, day 20696 still
  // passes and day 20697 does not. A negative value means no expiry date.
  if (line.expire >= 0 && today >= line.expire) {
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("the account {1} expired on {2}: login refuses it"),
                                    {name, DayText(line.expire)}),
                               "chage -E -1 " + name));
  }
}

// Gives one finding at most, the gravest first: a shell that cannot be run, then one that runs but
// is not the station, then a station that /etc/shells does not list. The paths are compared after
// Canonical, so a link to the station counts as the station.
void CheckShell(const LabCheckContext& lab, const std::string& name,
                const std::filesystem::path& shell, const std::filesystem::path& station) {
  const bool isStation = Canonical(shell) == Canonical(station);
  if (access(shell.c_str(), X_OK) != 0) {
    // When the shell already is the station, changing the account would not help and the program
    // has to be installed; any other shell is exchanged for the station.
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("the account {1} has the shell {2}, which cannot be run "
                                       "({3}): its login ends at once"),
                                    {name, VisibleText(shell.string()), std::strerror(errno)}),
                               isStation ? "apt install exam-station"
                                         : "usermod -s " + station.string() + " " + name));
  } else if (!isStation) {
    lab.findings.Warning(
        lab.dir, 0,
        WithFix(Fill(Tr("the account {1} has the shell {2}, not the station {3}: "
                        "logging in starts no station unless its profile runs one"),
                     {name, VisibleText(shell.string()), station.string()}),
                "usermod -s " + station.string() + " " + name));
  } else if (!ListedShell(shell)) {
    lab.findings.Note(lab.dir, 0,
                      WithFix(Fill(Tr("{1} is not listed in /etc/shells, which some services "
                                      "require of a login shell"),
                                   {VisibleText(shell.string())}),
                              "add-shell " + shell.string()));
  }
}

// A probe and the fix for what it finds.
struct ProbeWithFix {
  Probe probe;
  bool link = false;  // the name is a symbolic link: a fix never follows it
};

// Plans two sorts of probe: what a station needs, where a failure is the finding, and the rest of
// the lab, where a success is. A name can be in both: a bank is tried for reading here and,
// through the directory listing below, for writing. Needed files that are missing get no probe.
std::vector<ProbeWithFix> LabProbes(const LabCheckContext& lab) {
  std::vector<ProbeWithFix> probes;
  const auto add = [&](const std::string& name, ProbeKind kind, const LabEntry& entry) {
    probes.push_back({{name, kind}, entry.type == EntryType::kLink});
  };
  // What a station reads and appends to.
  for (int n = 1; n <= kMenuEntryCount; ++n) {
    const auto entry = lab.Entry(BankFileNameOf(n));
    if (entry && entry->type != EntryType::kMissing)
      add(BankFileNameOf(n), ProbeKind::kRead, *entry);
  }
  if (const auto entry = lab.Entry(kStationSettingsFile);
      entry && entry->type != EntryType::kMissing) {
    add(std::string(kStationSettingsFile), ProbeKind::kRead, *entry);
  }
  for (const std::string_view name : {kResultsFile, kAnswerJournalFile}) {
    const auto entry = lab.Entry(name);
    // Anything but a file or a link, a FIFO or a directory for example, is left out, as
    // CheckAppendedFile already reports it as an error.
    if (entry && (entry->type == EntryType::kRegular || entry->type == EntryType::kLink)) {
      add(std::string(name), ProbeKind::kAppend, *entry);
    }
  }
  // And everything else in the lab, which it should not be able to change.
  probes.push_back({{".", ProbeKind::kWrite}, false});
  // closedir also closes the descriptor the listing was made from, so it gets a duplicate and the
  // lab's own stays open.
  if (DIR* listing = fdopendir(dup(lab.lab.Fd()))) {
    while (const dirent* item = readdir(listing)) {
      const std::string name = item->d_name;
      // The seats' folder is the stations' to write (CheckSeatsFolder).
      if (name == "." || name == ".." || name == kResultsFile || name == kAnswerJournalFile ||
          name == kSeatsDir) {
        continue;
      }
      // An entry that cannot be looked up is still probed, as no link.
      const auto entry = lab.Entry(name);
      probes.push_back({{name, ProbeKind::kWrite}, entry && entry->type == EntryType::kLink});
    }
    closedir(listing);
  }
  return probes;
}

void AddProbeFindings(const LabCheckContext& lab, const std::string& account,
                      const std::filesystem::path& home, const AccountIds& ids,
                      std::chrono::milliseconds deadline) {
  // probes is filled from planned in the same order, because ProbeAsAccount takes bare probes
  // without the link flag. The loop below relies on this: result i belongs to planned[i].
  const std::vector<ProbeWithFix> planned = LabProbes(lab);
  std::vector<Probe> probes;
  for (const auto& p : planned) probes.push_back(p.probe);
  std::string error;
  const auto results = ProbeAsAccount(home, ids, probes, deadline, error);
  // A probe run that gives no results is an error of its own, so a lab that was not tried does not
  // pass for one without findings.
  if (!results) {
    lab.findings.Error(lab.dir, 0,
                       Fill(Tr("cannot check it as the account {1}: {2}"), {account, error}));
    return;
  }
  // reach is an errno value, 0 when the account could open the lab. If it could not, the files
  // would fail for that same reason, so one finding stands for them all.
  if (results->reach != 0) {
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("the account {1} cannot open the lab ({2}): its station "
                                       "can read no bank"),
                                    {account, std::strerror(results->reach)}),
                               Fill(Tr("let the group {1} search {2} and each directory above it "
                                       "(chmod g+x or o+x)"),
                                    {lab.groupName, home.string()})));
    return;
  }
  for (std::size_t i = 0; i < planned.size(); ++i) {
    const Probe& probe = planned[i].probe;
    const int result = results->probes[i];
    const std::string file = probe.name == "." ? lab.dir : lab.File(VisibleText(probe.name));
    // A link is removed and its file made anew: no fix changes what it
    // leads to.
    const std::string remake = RemakeCommand(lab, probe.name);
    // RemakeCommand is empty for a name that is not one of the station's files. Such a link is
    // just removed, while a link in place of a bank gets the removal together with the command
    // that builds it again.
    const std::string linkFix = remake.empty() ? "rm " + file : RemakeFix(file, remake);
    // A result is 0 or an errno value, and its meaning turns with the kind: for kRead and kAppend
    // anything but 0 is an error, while for kWrite 0 is the finding, since the account could
    // change something it should not. That is a warning, as the station still works.
    switch (probe.kind) {
      case ProbeKind::kRead:
        if (result != 0) {
          lab.findings.Error(file, 0,
                             WithFix(Fill(Tr("the account {1} cannot read it ({2})"),
                                          {account, std::strerror(result)}),
                                     planned[i].link ? linkFix
                                                     : "chgrp " + lab.groupName + " " + file +
                                                           " && chmod g+r " + file));
        }
        break;
      case ProbeKind::kAppend:
        if (result != 0) {
          lab.findings.Error(file, 0,
                             WithFix(Fill(Tr("the account {1} cannot append to it ({2}): its "
                                             "station loses what it writes there"),
                                          {account, std::strerror(result)}),
                                     planned[i].link ? linkFix
                                                     : "chgrp " + lab.groupName + " " + file +
                                                           " && chmod 0660 " + file));
        }
        break;
      case ProbeKind::kWrite:
        if (result == 0) {
          // The fix changes the owner as well as the mode, because an owner can give back the bits
          // that chmod takes away.
          lab.findings.Warning(
              file, 0,
              WithFix(
                  probe.name == "."
                      ? Fill(Tr("the account {1} can add, remove and replace files in it"),
                             {account})
                      : Fill(Tr("the account {1} can change it"), {account}),
                  planned[i].link ? linkFix : "chown root " + file + " && chmod g-w,o-w " + file));
        }
        break;
    }
  }
}

}  // namespace

void CheckKioskAccount(const LabCheckContext& lab, const std::string& name,
                       const AccountCheckSources& sources) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The lab may be given as "." but an account's home is an absolute path, so the lab is made
  // absolute before the two are compared. The useradd and usermod fixes need the full path too.
  const std::filesystem::path labPath = Canonical(std::filesystem::absolute(lab.lab.Path()));
  const std::filesystem::path station = StationProgramPath();
  // Without an entry there is nothing further to check. The strings found points to lie in buffer,
  // which therefore has to live until the last check below has used them.
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("there is no account named {1}"), {name}),
                               UseraddCommand(name, lab.groupName, labPath, station)));
    return;
  }
  const uid_t uid = found->pw_uid;
  const std::filesystem::path home = found->pw_dir;
  // From here on the findings add up; no check returns early because an earlier one found
  // something.
  if (!UserInGroup(uid, lab.group)) {
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("the account {1} is not in the lab's group {2}, through "
                                       "which a station reads station.conf and appends its "
                                       "records"),
                                    {name, lab.groupName}),
                               "usermod -a -G " + lab.groupName + " " + name));
  }
  if (Canonical(home) != labPath) {
    lab.findings.Error(lab.dir, 0,
                       WithFix(Fill(Tr("the account {1} has the home {2}: its station starts "
                                       "there, not in this lab"),
                                    {name, VisibleText(home.string())}),
                               "usermod -d " + labPath.string() + " " + name));
  }
  CheckShell(lab, name, found->pw_shell, station);
  CheckLogin(lab, *found, sources.shadowFile);
  const auto ids = AccountIdsOf(name);
  if (!ids) return;
  // Only root can take on another account's ids, and the account itself has them already. Anyone
  // else gets this note, which also covers the shadow file that CheckLogin could not open.
  if (geteuid() != 0 && geteuid() != uid) {
    lab.findings.Note(
        lab.dir, 0,
        Fill(Tr("only the modes were checked: trying the files as {1} needs root"), {name}));
    return;
  }
  // The lab's path is passed, not the home from the passwd entry, so this lab is tried even when
  // the account's home is wrong.
  AddProbeFindings(lab, name, labPath, *ids, sources.probeDeadline);
}

}  // namespace exam::admin
