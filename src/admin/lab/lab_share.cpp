/*
 * Works out what kind of file system a lab directory lies on and how far that file system's clock
 * is from this machine's, and turns both answers into findings. CheckLabShare drives the two
 * halves. For the first, ShareOfDirectory joins statfs, fstat and the mount table into a LabShare,
 * which AddShareFinding judges by its kind and its lock option. For the second, ProbeServerTime
 * brackets a file's time between two readings of the local clock, ClockSkew reduces them to one
 * number and AddClockFinding judges it. The parsing and judging functions work on plain values,
 * and no state is kept between calls.
 */
#include "admin/lab/lab_share.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "admin/core/diagnostics.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/lab/lab_check_findings.h"
#include "admin/lab/lab_files.h"

namespace exam::admin {
namespace {

// The magic is held as an unsigned 32-bit pattern, the form MagicOf reduces its argument to before
// comparing. The name is shown only when no mount entry was found, since a mount brings its own.
struct MagicName {
  unsigned long magic;
  std::string_view name;
  ShareKind kind;
};

// The statfs magic numbers of linux/magic.h and the file systems' own
// headers for every network and FUSE file system the kernel knows.
constexpr std::array kMagics{
    MagicName{0x6969, "nfs", ShareKind::Nfs},
    MagicName{0x517B, "smbfs", ShareKind::Smb},
    MagicName{0xFF534D42, "cifs", ShareKind::Smb},
    MagicName{0xFE534D42, "smb2", ShareKind::Smb},
    MagicName{0x65735546, "fuse", ShareKind::Fuse},
    MagicName{0x5346414F, "afs", ShareKind::OtherNetwork},
    MagicName{0x6B414653, "afs", ShareKind::OtherNetwork},
    MagicName{0x73757245, "coda", ShareKind::OtherNetwork},
    MagicName{0x01021997, "9p", ShareKind::OtherNetwork},
    MagicName{0x00C36400, "ceph", ShareKind::OtherNetwork},
    MagicName{0x564C, "ncpfs", ShareKind::OtherNetwork},
    MagicName{0x7461636F, "ocfs2", ShareKind::OtherNetwork},
    MagicName{0x01161970, "gfs2", ShareKind::OtherNetwork},
    MagicName{0x0BD00BD0, "lustre", ShareKind::OtherNetwork},
    MagicName{0x47504653, "gpfs", ShareKind::OtherNetwork},
    MagicName{0x20030528, "orangefs", ShareKind::OtherNetwork},
};

// Consulted by DescribeShare only when the statfs magic is not in kMagics. A type missing from
// both tables is taken as local, so a new network file system has to be entered in at least one of
// them.
struct TypeName {
  std::string_view name;
  ShareKind kind;
};

// The mount's names of the same, for a kernel whose statfs says less.
constexpr std::array kTypeNames{
    TypeName{"nfs", ShareKind::Nfs},
    TypeName{"nfs4", ShareKind::Nfs},
    TypeName{"cifs", ShareKind::Smb},
    TypeName{"smb3", ShareKind::Smb},
    TypeName{"smbfs", ShareKind::Smb},
    TypeName{"smb2", ShareKind::Smb},
    TypeName{"fuse", ShareKind::Fuse},
    TypeName{"fuseblk", ShareKind::Fuse},
    TypeName{"9p", ShareKind::OtherNetwork},
    TypeName{"afs", ShareKind::OtherNetwork},
    TypeName{"ceph", ShareKind::OtherNetwork},
    TypeName{"coda", ShareKind::OtherNetwork},
    TypeName{"ncpfs", ShareKind::OtherNetwork},
    TypeName{"ocfs2", ShareKind::OtherNetwork},
    TypeName{"gfs2", ShareKind::OtherNetwork},
    TypeName{"lustre", ShareKind::OtherNetwork},
    TypeName{"gpfs", ShareKind::OtherNetwork},
    TypeName{"orangefs", ShareKind::OtherNetwork},
    TypeName{"pvfs2", ShareKind::OtherNetwork},
    TypeName{"beegfs", ShareKind::OtherNetwork},
    TypeName{"glusterfs", ShareKind::OtherNetwork},
    TypeName{"virtiofs", ShareKind::OtherNetwork},
};

std::optional<ShareKind> ShareKindOfType(std::string_view type) {
  // A FUSE mount may carry a subtype after the dot, as "fuse.sshfs" does, and the prefix catches
  // them whatever the subtype. The names in the table must match whole.
  if (type.starts_with("fuse.")) return ShareKind::Fuse;
  for (const TypeName& entry : kTypeNames) {
    if (entry.name == type) return entry.kind;
  }
  return std::nullopt;
}

const MagicName* MagicOf(long magic) {
  // A magic with its top bit set can arrive as a negative number: 0xFF534D42, sign-extended to 64
  // bits, becomes 0xFFFFFFFFFF534D42. Keeping the low 32 bits makes it equal to the table's entry
  // again.
  const unsigned long value = static_cast<unsigned long>(magic) & 0xFFFFFFFFUL;
  for (const MagicName& entry : kMagics) {
    if (entry.magic == value) return &entry;
  }
  return nullptr;
}

// A field of mountinfo with the kernel's \ooo escapes (space, tab, newline,
// backslash) undone.
std::string Unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash with fewer than three characters after it cannot be an escape and is copied as
    // it stands, as is one followed by anything but octal digits.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (digits.find_first_not_of("01234567") == std::string_view::npos) {
        // Each digit gives three bits: \040 is 0, 4 << 3 and 0, which is 32, a space. Skipping
        // three here and one more in the loop's own step passes over the whole escape.
        text += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                  (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    text += field[i];
  }
  return text;
}

// Splits at spaces, a run of them counting as one, so no field is empty. The fields are views into
// line and are good only as long as the text behind it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

// Compares whole items between commas, so "lock" is not found in "nolock". When the last item has
// been looked at, at becomes size + 1 and the loop ends; an empty list is looked at once, as one
// empty item.
bool HasOption(std::string_view options, std::string_view option) {
  std::size_t at = 0;
  while (at <= options.size()) {
    const std::size_t end = std::min(options.find(',', at), options.size());
    if (options.substr(at, end - at) == option) return true;
    at = end + 1;
  }
  return false;
}

// The option among a mount's that keeps the locks of one client to itself.
std::string LocalLockOption(ShareKind kind, const MountEntry& mount) {
  // The list stays empty for the other kinds, so they get no lock option. For NFS the order
  // decides which name is reported: a mount with both nolock and local_lock=all is reported with
  // nolock.
  std::vector<std::string_view> options;
  if (kind == ShareKind::Nfs) options = {"nolock", "local_lock=all", "local_lock=posix"};
  if (kind == ShareKind::Smb) options = {"nobrl"};
  for (const std::string_view option : options) {
    // Both sets are searched because mountinfo splits a mount's options in two, those of the mount
    // point and those of the file system itself, and the lock options belong to the latter.
    if (HasOption(mount.mountOptions, option) || HasOption(mount.superOptions, option)) {
      return std::string(option);
    }
  }
  return {};
}

// "nfs4, server:/export at /mnt/lab", or the file system's name alone.
std::string MountText(const LabShare& share) {
  if (share.mountPoint.empty()) return VisibleText(share.fsType);
  return Fill(Tr("{1}, {2} at {3}"), {VisibleText(share.fsType), VisibleText(share.source),
                                      VisibleText(share.mountPoint)});
}

std::string MountPointShown(const LabShare& share) {
  return share.mountPoint.empty() ? Tr("the share") : VisibleText(share.mountPoint);
}

// At today's dates a double still resolves about a quarter of a microsecond, far finer than the
// whole seconds the clock finding is about.
double Seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The wall clock, not a monotonic one, because the result is compared with a file's modification
// time, which also counts from 1970.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return Seconds(t);
}

// The modification time the lab's file system gives a file written now,
// with this machine's clock before and after; nothing (errno in failure)
// when no file can be written there. The file is gone when it returns.
std::optional<double> ProbeServerTime(const LabDir& lab, double& before, double& after,
                                      int& failure) {
  const std::string name = ".examctl-clock-probe-" + std::to_string(getpid());
  before = Now();
  // Opened relative to the lab's descriptor, so the probe lands in the very directory being
  // checked. O_EXCL makes a name already taken a failure, so an existing file is neither written
  // to nor, further down, removed.
  const int fd =
      openat(lab.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure = errno;
    return std::nullopt;
  }
  struct stat st {};
  // The order matters: a network client may hold the written byte back, and fsync sends it to the
  // server before fstat asks for the time. The chain stops at the first step that fails.
  const bool written = write(fd, "\n", 1) == 1 && fsync(fd) == 0 && fstat(fd, &st) == 0;
  // Saved at once, because close and unlinkat may set errno themselves and hide why the write
  // failed.
  const int writeErrno = errno;
  close(fd);
  unlinkat(lab.Fd(), name.c_str(), 0);
  // Read only after the removal, so the span also covers the time that took. A slow share widens
  // the span, which makes ClockSkew more lenient and cannot make up a skew.
  after = Now();
  if (!written) {
    failure = writeErrno;
    return std::nullopt;
  }
  return Seconds(st.st_mtim);
}

}  // namespace

// Keeps the entries in the order of the text, which MountOf relies on to tell which of two mounts
// on the same point lies on top.
std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const auto fields = Fields(text.substr(at, end - at));
    // Moved on before anything below can skip the line; a continue ahead of this would read the
    // same line for ever.
    at = end + 1;
    // id parent major:minor root mount-point options [optional...] - type source super
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    // The number of optional fields varies, so the dash is searched for from field 6 on. In "31 1
    // 0:45 / /mnt/lab rw shared:9 - nfs4 server:/export rw" it is field 7, with the type at 8 and
    // the source at 9. Passing this test also means that fields 2, 4 and 5, used below, exist;
    // blank and cut-off lines fail it.
    if (dash + 2 >= fields.size()) continue;
    MountEntry mount;
    const std::string_view device = fields[2];
    const std::size_t colon = device.find(':');
    if (colon == std::string_view::npos) continue;
    // std::stoul throws on text that starts with no number and on one too large; either costs only
    // this line.
    try {
      mount.major = static_cast<unsigned>(std::stoul(std::string(device.substr(0, colon))));
      mount.minor = static_cast<unsigned>(std::stoul(std::string(device.substr(colon + 1))));
    } catch (const std::exception&) {
      continue;
    }
    mount.mountPoint = Unescaped(fields[4]);
    mount.mountOptions = std::string(fields[5]);
    mount.fsType = Unescaped(fields[dash + 1]);
    mount.source = Unescaped(fields[dash + 2]);
    if (dash + 3 < fields.size()) mount.superOptions = std::string(fields[dash + 3]);
    mounts.push_back(std::move(mount));
  }
  return mounts;
}

// The pointer returned points into mounts and is good only while that vector is alive and
// unchanged. An empty path is under no mount point and gives nullptr.
const MountEntry* MountOf(const std::vector<MountEntry>& mounts, unsigned major, unsigned minor,
                          std::string_view path) {
  const auto under = [path](const MountEntry& mount) {
    const std::string_view point = mount.mountPoint;
    // The root needs its own case: its mount point already ends in the slash, so the test below
    // would look for a second one and turn "/home" away.
    if (point == "/") return path.starts_with('/');
    // The character after the prefix must be a slash or the end: "/mnt/lab" holds "/mnt/lab/a" but
    // not "/mnt/lab2".
    return path.starts_with(point) && (path.size() == point.size() || path[point.size()] == '/');
  };
  const MountEntry* best = nullptr;
  // The second pass, which ignores the device, is reached only when the first finds nothing. On
  // some file systems, btrfs subvolumes among them, fstat reports a device number that mountinfo
  // does not list.
  for (const bool sameDevice : {true, false}) {
    for (const MountEntry& mount : mounts) {
      if (sameDevice && (mount.major != major || mount.minor != minor)) continue;
      if (!under(mount)) continue;
      // The last of equal mount points is the one on top.
      if (best == nullptr || mount.mountPoint.size() >= best->mountPoint.size()) best = &mount;
    }
    if (best != nullptr) return best;
  }
  return nullptr;
}

std::optional<ShareKind> ShareKindOfMagic(long magic) {
  const MagicName* entry = MagicOf(magic);
  if (entry == nullptr) return std::nullopt;
  return entry->kind;
}

LabShare DescribeShare(const MountEntry* mount, long magic) {
  LabShare share;
  const MagicName* entry = MagicOf(magic);
  if (entry != nullptr) {
    // The kind has to be settled before the mount's options are read below, since LocalLockOption
    // picks the options to look for by it.
    share.kind = entry->kind;
  } else if (mount != nullptr) {
    share.kind = ShareKindOfType(mount->fsType).value_or(ShareKind::Local);
  }
  if (mount != nullptr) {
    share.fsType = mount->fsType;
    share.source = mount->source;
    share.mountPoint = mount->mountPoint;
    share.localLockOption = LocalLockOption(share.kind, *mount);
  } else {
    // Source and mount point stay empty here, and MountText takes the empty mount point as the
    // sign to print this name alone.
    share.fsType = entry != nullptr ? std::string(entry->name) : Tr("a file system not known");
  }
  return share;
}

LabShare ShareOfDirectory(int fd, std::string_view mountinfo) {
  struct statfs fs {};
  // A failed fstatfs gives 0, which is in no table, so the mount's type name decides the kind
  // instead.
  const long magic = fstatfs(fd, &fs) == 0 ? static_cast<long>(fs.f_type) : 0;
  struct stat st {};
  // Without a device number the mount is not looked up, and the magic alone describes the share.
  if (fstat(fd, &st) != 0) return DescribeShare(nullptr, magic);
  std::error_code failed;
  // The link names the open directory by its absolute, resolved path, so a lab given by a relative
  // path or through a symbolic link can still be compared with mount points. If it cannot be read,
  // the path is empty and no mount fits.
  const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failed);
  const auto mounts = ParseMountInfo(mountinfo);
  // The mount found lives in the local vector; DescribeShare copies its strings, so the result
  // outlasts it.
  return DescribeShare(MountOf(mounts, major(st.st_dev), minor(st.st_dev), path.string()), magic);
}

void AddShareFinding(const LabShare& share, const std::string& dir, Diagnostics& findings) {
  const std::string mount = MountText(share);
  const std::string remount = Fill(Tr("mount {1} anew"), {MountPointShown(share)});
  const std::string elsewhere =
      Tr("keep the lab on a local file system, or on an NFS or SMB share that carries locks to "
         "its server");
  // Each kind returns from its own case and there is no default, so a compiler that checks
  // switches can point out a kind added to ShareKind but not handled here.
  switch (share.kind) {
    case ShareKind::Local:
      findings.Note(dir, 0,
                    Fill(Tr("on a local file system ({1}): the stations of this computer see each "
                            "other's locks on student.rez"),
                         {mount}));
      return;
    case ShareKind::Nfs:
      if (share.localLockOption.empty()) {
        findings.Note(dir, 0,
                      Fill(Tr("on an NFS share ({1}): its locks reach the server, so stations on "
                              "different computers see each other's locks on student.rez"),
                           {mount}));
      } else {
        findings.Error(
            dir, 0,
            WithFix(Fill(Tr("on an NFS share ({1}) mounted with {2}: each computer keeps its "
                            "locks to itself, so stations on two computers can write into "
                            "student.rez at once and lose records"),
                         {mount, share.localLockOption}),
                    Fill(Tr("{1} with the option local_lock=none in place of {2}, and so in "
                            "/etc/fstab"),
                         {remount, share.localLockOption})));
      }
      return;
    case ShareKind::Smb:
      if (share.localLockOption.empty()) {
        findings.Note(dir, 0,
                      Fill(Tr("on an SMB/CIFS share ({1}): its byte-range locks reach the server, "
                              "so stations on different computers see each other's locks on "
                              "student.rez"),
                           {mount}));
      } else {
        // The text spells out nobrl because it is the one SMB option LocalLockOption looks for;
        // another one added there needs this wording changed to take the option's name, as the NFS
        // case does.
        findings.Error(
            dir, 0,
            WithFix(Fill(Tr("on an SMB/CIFS share ({1}) mounted with nobrl: each computer keeps "
                            "its locks to itself, so stations on two computers can write into "
                            "student.rez at once and lose records"),
                         {mount}),
                    Fill(Tr("{1} without the option nobrl, and so in /etc/fstab"), {remount})));
      }
      return;
    case ShareKind::Fuse:
      findings.Warning(
          dir, 0,
          WithFix(Fill(Tr("on a FUSE file system ({1}): whether its locks reach other computers "
                          "is not known, so stations on two computers may write into "
                          "student.rez at once and lose records"),
                       {mount}),
                  elsewhere));
      return;
    case ShareKind::OtherNetwork:
      findings.Warning(
          dir, 0,
          WithFix(Fill(Tr("on a network file system ({1}) whose locks may not reach other "
                          "computers, so stations on two computers may write into student.rez "
                          "at once and lose records"),
                       {mount}),
                  elsewhere));
      return;
  }
}

// Measures to the nearer end of the span, so the result is the smallest skew that explains the
// reading; positive means the server is ahead. With before 100.0 and after 100.4, a server time of
// 107.4 gives 7, one of 93.0 gives -7 and one of 100.2 gives 0.
double ClockSkew(double serverTime, double before, double after) {
  if (serverTime < before) return serverTime - before;
  if (serverTime > after) return serverTime - after;
  return 0;
}

void AddClockFinding(double skew, const std::string& dir, Diagnostics& findings) {
  // The limit itself still passes: 5 s is silent, while a skew of -5.4 is reported as 5 s behind.
  // The direction is told by the choice of sentence, so the number is shown without its sign.
  if (std::abs(skew) <= kLargestClockSkew) return;
  const std::string seconds = std::to_string(std::lround(std::abs(skew)));
  const std::string what =
      skew > 0 ? Fill(Tr("the clock of its file system's server is {1} s ahead of this "
                         "computer's: the dates in student.rez and the times in the journal, "
                         "which come from the stations' clocks, disagree with the files'"),
                      {seconds})
               : Fill(Tr("the clock of its file system's server is {1} s behind this "
                         "computer's: the dates in student.rez and the times in the journal, "
                         "which come from the stations' clocks, disagree with the files'"),
                      {seconds});
  findings.Warning(
      dir, 0,
      WithFix(what, Tr("keep the server's and every station's clock in time, with chrony or "
                       "systemd-timesyncd")));
}

void CheckLabShare(const LabDir& lab, Diagnostics& findings) {
  const std::string dir = lab.Path().lexically_normal().string();
  std::ifstream file("/proc/self/mountinfo");
  // If the file cannot be opened the text is empty, no mount is found and the share is described
  // by its magic alone.
  const std::string mountinfo{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
  AddShareFinding(ShareOfDirectory(lab.Fd(), mountinfo), dir, findings);
  double before = 0;
  double after = 0;
  int failure = 0;
  const auto serverTime = ProbeServerTime(lab, before, after, failure);
  if (serverTime) {
    AddClockFinding(ClockSkew(*serverTime, before, after), dir, findings);
  } else if (failure != EROFS) {
    // Reached for failures such as a missing permission. A read-only file system is passed over
    // without a note.
    findings.Note(dir, 0,
                  Fill(Tr("its server's clock is not compared with this computer's: no probe "
                          "file can be written there ({1})"),
                       {std::strerror(failure)}));
  }
}

}  // namespace exam::admin
