// The file system a lab lives on, as `lab check` judges it. The lock on
// student.rez keeps two stations' records apart only when every station
// sees the other's locks: on one machine always, across machines only when
// the share carries POSIX locks to its server. And the stations date their
// records by their own clocks, while the server dates the files.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

class Diagnostics;
class LabDir;

// One line of /proc/self/mountinfo.
struct MountEntry {
  unsigned major = 0;
  unsigned minor = 0;
  std::string mountPoint;  // with the kernel's octal escapes undone
  std::string mountOptions;
  std::string fsType;  // "ext4", "nfs4", "fuse.sshfs"
  std::string source;  // "/dev/sda1", "server:/export"
  std::string superOptions;
};

// The lines of a mountinfo text; a line it cannot read is left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The mount a file of device dev (major, minor) at path (resolved) is on:
// among the mounts of its device the one with the longest mount point
// path starts with, otherwise the longest such mount of any device.
// Nothing when none fits.
const MountEntry* MountOf(const std::vector<MountEntry>& mounts, unsigned major, unsigned minor,
                          std::string_view path);

enum class ShareKind { Local, Nfs, Smb, Fuse, OtherNetwork };

struct LabShare {
  ShareKind kind = ShareKind::Local;
  std::string fsType;      // as the mount names it, or the kernel's kind
  std::string source;      // empty when the mount was not found
  std::string mountPoint;  // likewise
  // Options that keep a station's locks on its own machine ("nolock",
  // "local_lock=all", "nobrl"); empty when there are none.
  std::string localLockOption;
};

// The kind a statfs f_type names, or nothing for one that is no network
// nor FUSE file system.
std::optional<ShareKind> ShareKindOfMagic(long magic);

// The share of a mount and the statfs f_type of the lab (the kernel's word
// wins over the mount's name; the options are the mount's).
LabShare DescribeShare(const MountEntry* mount, long magic);

// Whether the stations' changes to a lab on this share reach this machine
// as inotify events (only local changes do).
inline bool SeesOtherClientsChanges(ShareKind kind) { return kind == ShareKind::Local; }

// Finds the share of the open directory fd: its statfs, and its mount in
// mountinfo (empty when /proc is not there).
LabShare ShareOfDirectory(int fd, std::string_view mountinfo);

// lab check's finding about the share, for the lab shown as dir: an error
// where locks stay on one client, a warning where their reach is not
// known, a note naming the file system otherwise.
void AddShareFinding(const LabShare& share, const std::string& dir, Diagnostics& findings);

// How far the server's clock is from this machine's: serverTime is the
// modification time the server gave a file written between before and
// after (this machine's clock). Zero within that span.
double ClockSkew(double serverTime, double before, double after);

// More than this apart, and the stations' dates disagree with the files'.
inline constexpr double kLargestClockSkew = 5;

// lab check's finding about the clocks, a warning beyond kLargestClockSkew.
void AddClockFinding(double skew, const std::string& dir, Diagnostics& findings);

// Both of lab check's findings about where the lab lives: the share, and
// the server's clock read from a probe file written in the lab and removed
// at once.
void CheckLabShare(const LabDir& lab, Diagnostics& findings);

}  // namespace exam::admin
