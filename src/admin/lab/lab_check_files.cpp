/*
 * Judges a lab's directory and files from their status, mode bits and contents, and adds a finding
 * with its fix for what would trouble a station. Banks, station.conf and the two appended files
 * pass through SortedEntry, which deals with links and odd file types and hands back an entry only
 * when it is regular or missing; each check then goes on with its own rules. CheckStationConfFile
 * returns the menu labels that CheckMenuBank needs, so it runs first. RemakeCommand is the one
 * source of the commands that make a file anew, here and in the account's check.
 */
#include "admin/lab/lab_check_files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>

#include "admin/banks/bank_checker.h"
#include "admin/core/system_groups.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "records/answer_journal.h"
#include "records/bank_format.h"
#include "records/result_record.h"
#include "records/seat_state.h"
#include "records/station_settings.h"

namespace exam::admin {

namespace {

// Entries 1 to 8 need their bank whatever station.conf says; from entry 9 on, the label decides
// whether a missing bank is an error.
constexpr int kBuiltInEntries = 8;

std::string SizeText(unsigned long long bytes) {
  constexpr unsigned long long kMiB = 1024 * 1024;
  // Division rounds down to whole units: 1048575 bytes show as 1023 KiB, 1048576 as 1 MiB, and
  // anything under 1024 bytes as 0 KiB.
  if (bytes >= kMiB) return Fill(Tr("{1} MiB"), {std::to_string(bytes / kMiB)});
  return Fill(Tr("{1} KiB"), {std::to_string(bytes / 1024)});
}

// The command that puts an empty file the group appends to in place.
std::string InstallCommand(const std::string& group, const std::string& file) {
  // Copying /dev/null makes an empty file with owner, group and mode set in one step. On an
  // existing file it would wipe the records, so the checks offer it only where the file is missing
  // or is removed first; wrong rights get chgrp and chmod instead.
  return "install -o root -g " + group + " -m 0660 /dev/null " + file;
}

// What a kind of station file is to the check, for the findings all kinds
// share: a link, and anything else that is no regular file.
struct StationFileKind {
  std::string name;
  std::string remake;       // the command that makes it anew where nothing is
  // It is set after a colon in several messages, so it has to read as a clause with no capital or
  // full stop.
  std::string consequence;  // what a station meets when there is no file it can use
  std::string linkWarning;  // about a link, "{1}" the link as EntryTypeText names it
  std::string otherError;   // about a FIFO, a device, ...: "{1}" what it is, "{2}" consequence
  // Printed as it stands, so it has to include the removal of what is in the way.
  std::string otherFix;
};

// A link's target as the station meets it: an error when it leads to no
// regular file.
void CheckLinkTarget(const LabCheckContext& lab, const StationFileKind& kind) {
  struct stat target {};
  const std::string file = lab.File(kind.name);
  const std::string remedy = RemakeFix(file, kind.remake);
  // With flags 0 the link is followed, and a relative name starts from the open lab directory. A
  // failure for any reason lands here, and the errno text in the message tells a missing target
  // from one that cannot be reached.
  if (fstatat(lab.lab.Fd(), kind.name.c_str(), &target, 0) != 0) {
    lab.findings.Error(file, 0,
                       WithFix(Fill(Tr("it leads to nothing ({1}): {2}"),
                                    {std::strerror(errno), kind.consequence}),
                               remedy));
  } else if (!S_ISREG(target.st_mode)) {
    lab.findings.Error(
        file, 0, WithFix(Fill(Tr("it leads to no regular file: {1}"), {kind.consequence}), remedy));
  }
}

// The switch every station file goes through. A link is a warning, with
// where it leads, and its only fix removes it and makes the file anew;
// anything else but a regular file is an error. The entry when it is a
// regular file or missing, for the kind's own findings; nothing when all
// is said (or the directory cannot be searched).
std::optional<LabEntry> SortedEntry(const LabCheckContext& lab, const StationFileKind& kind) {
  const auto entry = lab.Entry(kind.name);
  // No finding is added here; the caller just stops with this file.
  if (!entry) return std::nullopt;
  const std::string file = lab.File(kind.name);
  switch (entry->type) {
    case EntryType::kMissing:
    // A missing file goes back to the caller because its weight differs by kind: a note for the
    // answer journal, an error for the bank of entry 1.
    case EntryType::kRegular:
      return entry;
    case EntryType::kLink:
      // The warning is given even when the target is in order, and CheckLinkTarget may add an
      // error to it. Returning nothing afterwards keeps the caller from judging contents or rights
      // through the link.
      lab.findings.Warning(
          file, 0,
          WithFix(Fill(kind.linkWarning, {EntryTypeText(*entry)}), RemakeFix(file, kind.remake)));
      CheckLinkTarget(lab, kind);
      return std::nullopt;
    // Directories, FIFOs and devices end here without being opened; opening a FIFO could wait for
    // a writer that never comes.
    default:
      lab.findings.Error(
          file, 0,
          WithFix(Fill(kind.otherError, {EntryTypeText(*entry), kind.consequence}), kind.otherFix));
      return std::nullopt;
  }
}

void CheckOwner(const LabCheckContext& lab, std::string_view name, const struct stat& st) {
  // The mode bits alone do not settle who can change a file, since its owner can set them anew. It
  // is a warning because the station works all the same.
  if (OwnedByMember(st, lab.group)) {
    lab.findings.Warning(lab.File(name), 0,
                         WithFix(Fill(Tr("it belongs to {1}, a member of the group {2}, who can "
                                         "change it whatever its mode"),
                                      {UserNameOf(st.st_uid), lab.groupName}),
                                 "chown root " + lab.File(name)));
  }
}

}  // namespace

// Gives the command for a file that is not there, so a caller whose file still exists has to put
// its removal in front. SOURCE is left for the administrator to fill in. A name that is none of
// the station's files gives an empty string, and AddProbeFindings depends on that to offer a plain
// removal.
std::string RemakeCommand(const LabCheckContext& lab, std::string_view name) {
  const std::string file = lab.File(name);
  if (name == kStationSettingsFile) return "examctl codes set " + lab.dir;
  if (name == kResultsFile || name == kAnswerJournalFile) {
    return InstallCommand(lab.groupName, file);
  }
  for (int n = 1; n <= kMenuEntryCount; ++n) {
    if (name == BankFileNameOf(n)) return "examctl bank build SOURCE -o " + file;
  }
  return {};
}

void CheckLabDirectory(const LabCheckContext& lab) {
  const struct stat& st = lab.lab.Status();
  const std::string& dir = lab.dir;
  if (!lab.lab.LinkTarget().empty()) {
    lab.findings.Note(dir, 0,
                      Fill(Tr("a symbolic link to {1}: the stations find the lab there"),
                           {VisibleText(lab.lab.LinkTarget().string())}));
  }
  const mode_t rights = GroupRights(st, lab.group);
  // Search permission is what opening a file by name needs. Without it the group reaches nothing
  // inside, however well the files' own modes are set.
  if ((rights & kGroupSearch) == 0) {
    lab.findings.Error(dir, 0,
                       WithFix(Fill(Tr("its group {1} cannot enter it: no station can read a bank "
                                       "or write a record"),
                                    {lab.groupName}),
                               "chmod g+rx " + dir));
  }
  // Replacing a file takes write permission on the directory, not on the file, so read-only banks
  // do not make up for a writable lab. Only the wider case is told: mode 0777 gives this warning,
  // mode 0775 the one about the group.
  if ((st.st_mode & S_IWOTH) != 0) {
    lab.findings.Warning(dir, 0,
                         WithFix(Tr("any user can add, remove and replace files in it (a student "
                                    "could replace the banks or station.conf)"),
                                 "chmod o-w " + dir));
  } else if ((st.st_mode & S_IWGRP) != 0) {
    lab.findings.Warning(dir, 0,
                         WithFix(Fill(Tr("its group {1} can add, remove and replace files in it (a "
                                         "kiosk account could replace the banks or station.conf)"),
                                      {lab.groupName}),
                                 "chmod g-w " + dir));
  }
  if (OwnedByMember(st, lab.group)) {
    lab.findings.Warning(dir, 0,
                         WithFix(Fill(Tr("it belongs to {1}, a member of its group {2}, who can "
                                         "change its mode and replace what it holds"),
                                      {UserNameOf(st.st_uid), lab.groupName}),
                                 "chown root " + dir));
  }
  // Group 0 is no error, since the stations may still work. The fix needs --force because the
  // directory already holds a station's files.
  if (lab.group == 0) {
    lab.findings.Note(dir, 0,
                      WithFix(Tr("its group is root's: the kiosk accounts read and append through "
                                 "a group of their own, which the lab's files are given"),
                              "examctl lab init " + dir + " --group GROUP --force"));
  }
  struct statvfs fs {};
  // When the file system cannot be asked, space and mount flags go unchecked and no finding is
  // added.
  if (fstatvfs(lab.lab.Fd(), &fs) == 0) {
    // f_bavail leaves out the blocks kept back for root, which the stations' accounts cannot use.
    // Blocks are counted in units of f_frsize: 25600 of 4096 bytes make 104857600 bytes, shown as
    // 100 MiB. Both are widened first, so the product does not overflow where these types are
    // narrower.
    const unsigned long long free =
        static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
    // Asked before the free space, which is of no use on a file system that takes no writes.
    if ((fs.f_flag & ST_RDONLY) != 0) {
      lab.findings.Error(dir, 0,
                         WithFix(Tr("its file system is mounted read-only: no station can write a "
                                    "record"),
                                 "mount -o remount,rw"));
    } else if (free < kDayOfRecordsBytes) {
      lab.findings.Warning(
          dir, 0,
          WithFix(Fill(Tr("{1} free on its file system, less than a day of records "
                          "needs ({2}: 500 stations, ten tests each)"),
                       {SizeText(free), SizeText(kDayOfRecordsBytes)}),
                  Tr("make room on that file system")));
    }
  }
}

MenuLabels CheckStationConfFile(const LabCheckContext& lab) {
  const std::string name(kStationSettingsFile);
  const std::string file = lab.File(name);
  const std::string codesSet = RemakeCommand(lab, name);
  const StationFileKind kind{name,
                             codesSet,
                             Tr("the station does not start with it"),
                             Tr("{1}: the station reads what it leads to, codes set and labels set "
                                "replace no link, and whoever can change what it leads to can set "
                                "codes"),
                             Tr("{1}: {2}"),
                             "rm " + file + " && " + codesSet};
  const auto entry = SortedEntry(lab, kind);
  // A link or an odd file has had its findings by now, and no labels are read from it.
  if (!entry) return {};
  // Only a note, because a station starts without the file; the labels are then all empty.
  if (entry->type == EntryType::kMissing) {
    lab.findings.Note(
        file, 0, WithFix(Tr("missing: the default lock codes QZM, WXP and VNB apply"), codesSet));
    return {};
  }
  const struct stat& st = entry->status;
  MenuLabels labels;
  // The station refuses such a file whatever it holds, so its contents are not read and the labels
  // stay empty. The rights below are still checked.
  if ((st.st_mode & S_IWOTH) != 0) {
    lab.findings.Error(file, 0,
                       WithFix(Tr("any user can write it, so the station refuses it and does not "
                                  "start"),
                               "chmod o-w " + file));
  } else {
    std::string reason;
    // reason is used only when no bytes come back, and then becomes the first half of the message.
    const auto bytes = ReadLabFile(lab.lab, name, reason, kLargestSettingsFile);
    if (!bytes) {
      lab.findings.Error(file, 0,
                         WithFix(Fill(Tr("{1}: {2}"), {reason, kind.consequence}), codesSet));
    } else {
      auto parsed = ParseStationSettings(*bytes, file);
      if (const auto* error = std::get_if<SettingsError>(&parsed)) {
        // The parser's line number goes into the finding, so it points at the line to mend. Labels
        // are taken only from a file that parsed as a whole.
        lab.findings.Error(
            file, error->line,
            WithFix(Fill(Tr("{1}: {2}"), {error->message, kind.consequence}), codesSet));
      } else {
        labels = std::get<StationSettings>(parsed).labels;
      }
    }
  }
  // Asked apart from the reading above, which was done with this process's rights: root can read a
  // file that the kiosk group cannot.
  if ((GroupRights(st, lab.group) & kGroupRead) == 0) {
    lab.findings.Error(file, 0,
                       WithFix(Fill(Tr("its group {1} cannot read it: the station stops at once "
                                       "(with automatic login, a login loop)"),
                                    {lab.groupName}),
                               "chgrp " + lab.groupName + " " + file + " && chmod g+r " + file));
  }
  // The group's write bit matters only when the file belongs to the lab's group. A file of root's
  // group with mode 0664 has the bit set, but it gives the kiosk accounts nothing.
  if (st.st_gid == lab.group && (st.st_mode & S_IWGRP) != 0) {
    lab.findings.Warning(file, 0,
                         WithFix(Fill(Tr("its group {1} can write it: a kiosk account could set "
                                         "codes of its own"),
                                      {lab.groupName}),
                                 "chmod g-w " + file));
  }
  CheckOwner(lab, name, st);
  return labels;
}

void CheckMenuBank(const LabCheckContext& lab, int n, const MenuLabels& labels) {
  const std::string name = BankFileNameOf(n);
  const std::string file = lab.File(name);
  const std::string entryText = std::to_string(n);
  // The comparison comes first so that labels is not indexed for a built-in entry, where the
  // subtraction could go below zero and the cast would make it a huge index.
  const bool labelled =
      n > kBuiltInEntries && !labels[static_cast<std::size_t>(n - kFirstLabelledEntry)].empty();
  const std::string build = RemakeCommand(lab, name);
  const StationFileKind kind{
      name,
      build,
      Fill(Tr("the station stops when a student chooses menu entry {1}"), {entryText}),
      Tr("{1}: a station reads what it leads to, but lab check reads no link, so the bank is not "
         "checked, and lab init --force replaces it"),
      Tr("{1}: the station cannot read a bank from it"),
      Fill(Tr("remove it, then {1}"), {build})};
  const auto entry = SortedEntry(lab, kind);
  if (!entry) return;
  if (entry->type == EntryType::kMissing) {
    // A missing bank has three outcomes: an error for entries 1 to 8, an error for a later entry
    // that has a label, and no finding for a later entry that is blank, as nothing on the menu
    // promises it.
    if (n <= kBuiltInEntries) {
      lab.findings.Error(file, 0,
                         WithFix(Fill(Tr("missing: menu entry {1} opens it, and the station stops "
                                         "there after the student has typed surname and group"),
                                      {entryText}),
                                 build));
    } else if (labelled) {
      // Either end can be mended, so the fix names both: build the bank, or take the label away.
      lab.findings.Error(
          file, 0,
          WithFix(Fill(Tr("missing, but station.conf gives menu entry {1} a label: "
                          "the station stops when a student chooses it"),
                       {entryText}),
                  build + Fill(Tr(", or blank the entry: examctl labels set {1} '' {2}"),
                               {entryText, lab.dir})));
    }
    return;
  }
  const struct stat& st = entry->status;
  std::string reason;
  // The size comes from the status already at hand, so an oversized file is never read and the
  // message can give both numbers.
  if (static_cast<std::uintmax_t>(st.st_size) > kLargestBankFile) {
    lab.findings.Error(file, 0,
                       WithFix(Fill(Tr("{1} bytes, larger than any bank the station can read ({2} "
                                       "at most): it is not read"),
                                    {std::to_string(st.st_size), std::to_string(kLargestBankFile)}),
                               build));
  } else if (const auto bytes = ReadLabFile(lab.lab, name, reason, kLargestBankFile)) {
    // The bank's findings are gathered apart from the lab's so that they can be sifted: each error
    // is passed on with its line, while the warnings are only counted.
    Diagnostics bank;
    CheckBank(*bytes, file, bank);
    for (const auto& d : bank.All()) {
      if (d.severity == Severity::Error) lab.findings.Add(d.file, d.line, d.severity, d.message);
    }
    // Three warnings become one note with the number 3 and the command that lists them, so they do
    // not crowd out what would stop a station.
    if (const int warnings = bank.Count(Severity::Warning); warnings > 0) {
      lab.findings.Note(file, 0,
                        WithFix(Fill(TrN("bank check has {1} warning about it: the station works "
                                         "with it, though not quite as meant",
                                         "bank check has {1} warnings about it: the station works "
                                         "with it, though not quite as meant",
                                         static_cast<unsigned long>(warnings)),
                                     {std::to_string(warnings)}),
                                "examctl bank check " + file));
    }
  } else {
    lab.findings.Error(file, 0, WithFix(Fill(Tr("{1}: {2}"), {reason, kind.consequence}), build));
  }
  // Asked even when the contents were already found bad, so that one run shows both and the second
  // does not turn up only after a rebuild.
  if ((GroupRights(st, lab.group) & kGroupRead) == 0) {
    lab.findings.Error(
        file, 0,
        WithFix(Fill(Tr("its group {1} cannot read it: {2}"), {lab.groupName, kind.consequence}),
                "chgrp " + lab.groupName + " " + file + " && chmod 0644 " + file));
  }
  // As with the directory, only the wider case is told: a bank any user can write gets no second
  // warning about the group.
  if ((st.st_mode & S_IWOTH) != 0) {
    lab.findings.Warning(file, 0,
                         WithFix(Tr("any user can change this bank (a student could rewrite its "
                                    "answers)"),
                                 "chmod o-w " + file));
  } else if (st.st_gid == lab.group && (st.st_mode & S_IWGRP) != 0) {
    lab.findings.Warning(
        file, 0,
        WithFix(Fill(Tr("its group {1} can change this bank (a kiosk account could "
                        "rewrite its answers)"),
                     {lab.groupName}),
                "chmod g-w " + file));
  }
  CheckOwner(lab, name, st);
  // The reverse of a label without a bank: the bank opens although the menu shows no text for it.
  // Nothing stops, so it is a note.
  if (n > kBuiltInEntries && !labelled) {
    lab.findings.Note(file, 0,
                      WithFix(Fill(Tr("menu entry {1} is blank, but a student who chooses it gets "
                                      "this bank"),
                                   {entryText}),
                              "examctl labels set " + entryText + " TEXT " + lab.dir));
  }
}

void CheckAppendedFile(const LabCheckContext& lab, std::string_view name) {
  // The two files share their checks and differ in what a missing one means: the stations can do
  // without the journal, but not without student.rez.
  const bool results = name == kResultsFile;
  const std::string file = lab.File(name);
  const std::string install = RemakeCommand(lab, name);
  const StationFileKind kind{std::string(name),
                             install,
                             results ? Tr("every record written there is lost")
                                     : Tr("every answer journal line written there is lost"),
                             Tr("{1}: the stations append to what it leads to, and lab init "
                                "refuses it"),
                             Tr("{1}: {2}"),
                             Fill(Tr("remove it, then {1}"), {install})};
  const auto entry = SortedEntry(lab, kind);
  if (!entry) return;
  if (entry->type == EntryType::kMissing) {
    if (!results) {
      lab.findings.Note(file, 0,
                        WithFix(Tr("missing: the stations keep no answer journal"), install));
    } else if ((GroupRights(lab.lab.Status(), lab.group) & kGroupWrite) != 0) {
      // A group that can write the directory lets a station make the file itself, so records are
      // at risk but not surely lost, and this stays a warning.
      lab.findings.Warning(file, 0,
                           WithFix(Tr("missing: the first station creates it as its account, "
                                      "with that account's umask, which may keep the other "
                                      "stations from appending"),
                                   install));
    } else {
      // This is the case for a directory set up as lab init leaves it, not writable by the group:
      // the file has to be put there beforehand.
      lab.findings.Error(file, 0,
                         WithFix(Tr("missing, and the stations cannot create it (their group "
                                    "cannot write the directory): every record is lost"),
                                 install));
    }
    return;
  }
  // The station opens the file to read and write: it reads back what it
  // must restore when a write fails.
  if ((GroupRights(entry->status, lab.group) & (kGroupRead | kGroupWrite)) !=
      (kGroupRead | kGroupWrite)) {
    // Both rights have to be present, not just one: mode 0620 lets the group write but not read,
    // and is an error here as well.
    lab.findings.Error(file, 0,
                       WithFix(Fill(Tr("its group {1} cannot append to it (a station opens it to "
                                       "read and write): {2}"),
                                    {lab.groupName, kind.consequence}),
                               "chgrp " + lab.groupName + " " + file + " && chmod 0660 " + file));
  }
}

// Does not go through SortedEntry, since here a directory is what is wanted and a regular file is
// the odd case. Its findings are notes and warnings only: without the folder the stations lose
// seat states, not records.
void CheckSeatsFolder(const LabCheckContext& lab) {
  const std::string name(kSeatsDir);
  const std::string shown = lab.File(name);
  // The 2 in 2770 is the setgid bit: files made in the folder take its group rather than the
  // maker's own, so they stay with the lab's group whichever account made them.
  const std::string install = "install -d -o root -g " + lab.groupName + " -m 2770 " + shown;
  const auto entry = lab.Entry(name);
  if (!entry) return;
  if (entry->type == EntryType::kMissing) {
    lab.findings.Note(shown, 0,
                      WithFix(Tr("missing: the stations keep no seat states, so a lock or an "
                                 "interrupted test ends with the station's process"),
                              install));
    return;
  }
  if (entry->type != EntryType::kDirectory) {
    lab.findings.Warning(shown, 0,
                         WithFix(Fill(Tr("{1}, not a folder: the stations keep no seat states"),
                                      {EntryTypeText(*entry)}),
                                 Fill(Tr("remove it, then {1}"), {install})));
    return;
  }
  const struct stat& st = entry->status;
  // All three rights are needed together: write and search to make and replace files, read to list
  // them. Mode 0750 gives the group only read and search, and so brings the warning.
  if (GroupRights(st, lab.group) != (kGroupRead | kGroupWrite | kGroupSearch)) {
    lab.findings.Warning(
        shown, 0,
        WithFix(Fill(Tr("its group {1} cannot make and replace files in it: the stations keep no "
                        "seat states"),
                     {lab.groupName}),
                "chgrp " + lab.groupName + " " + shown + " && chmod 2770 " + shown));
  }
  // Independent of the check above, so both can appear: mode 2777 brings only this warning, mode
  // 0707 in the lab's group brings both.
  if ((st.st_mode & S_IWOTH) != 0) {
    lab.findings.Warning(shown, 0,
                         WithFix(Tr("every user can write it, and so forge a seat's state or "
                                    "hold a seat"),
                                 "chmod o-w " + shown));
  }
}

}  // namespace exam::admin
