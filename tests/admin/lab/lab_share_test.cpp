// lab check's look at the file system a lab lives on: the mount found in
// mountinfo, the verdict on its locks, and the server's clock.
#include "admin/lab/lab_share.h"

#include <gtest/gtest.h>
#include <sys/statfs.h>

#include <filesystem>

#include "admin/core/diagnostics.h"
#include "admin/lab/lab_files.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// The numbers statfs gives in f_type for these file systems. Passing them in by hand lets every
// kind of share be tested without mounting one.
constexpr long kExt4 = 0xEF53;
constexpr long kNfs = 0x6969;
// An SMB mount may report either of these two numbers, so both have to lead to the same kind of
// share.
constexpr long kCifs = 0xFF534D42;
constexpr long kSmb2 = 0xFE534D42;
constexpr long kFuse = 0x65735546;
constexpr long kCeph = 0x00C36400;

// A machine's mounts: the root, a bind of a home, the lab on a share with a
// space in its name, and a share mounted over another at one place.
constexpr std::string_view kMachine =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:5 - proc proc rw\n"
    "30 22 8:1 /home/teacher /srv/bind rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "41 22 0:52 / /mnt/lab\\040rooms rw,relatime shared:40 - nfs4 files:/labs "
    "rw,vers=4.2,rsize=1048576,hard,proto=tcp,local_lock=none,addr=10.0.0.2\n"
    "42 22 0:53 / /mnt/over rw,relatime - nfs files:/old rw,vers=3,nolock\n"
    "43 22 0:54 / /mnt/over rw,relatime - nfs files:/new rw,vers=3\n"
    "garbage line\n"
    "44 22 0:55 / /mnt/short rw - nfs\n";

TEST(LabShareTest, MountinfoLinesAreReadWithTheirEscapesUndone) {
  // The number of fields before the lone dash varies: the root's line has shared:1 there and the
  // share at /mnt/over has nothing. What follows the dash can therefore be found only by looking
  // for the dash, not by counting from the start.
  const auto mounts = ParseMountInfo(kMachine);
  // One of them has no mount fields at all; the other ends after the file system's type, without a
  // source or options.
  ASSERT_EQ(mounts.size(), 6u);  // the two broken lines left out
  EXPECT_EQ(mounts[0].fsType, "ext4");
  EXPECT_EQ(mounts[0].source, "/dev/sda1");
  EXPECT_EQ(mounts[0].superOptions, "rw,errors=remount-ro");
  // The kernel writes a space in a path as the octal escape \040, since spaces part the fields.
  // Unless it is undone, no real path would match this mount point.
  EXPECT_EQ(mounts[3].mountPoint, "/mnt/lab rooms");
  // The third field is the device, major:minor, so 0:52 gives 0 and 52. MountOf compares these
  // with the device of the lab.
  EXPECT_EQ(mounts[3].major, 0u);
  EXPECT_EQ(mounts[3].minor, 52u);
  // Options before the dash belong to this mount and those after it to the file system. The words
  // that decide about locks, such as nolock, stand in the second set.
  EXPECT_EQ(mounts[3].mountOptions, "rw,relatime");
  EXPECT_EQ(mounts[3].source, "files:/labs");
  EXPECT_EQ(mounts[4].superOptions, "rw,vers=3,nolock");
}

TEST(LabShareTest, TheLabsMountIsTheDeepestOfItsDeviceAndTheTopOneAtAPlace) {
  const auto mounts = ParseMountInfo(kMachine);
  // Each case gives a device, a path on it and the mount point expected. For /srv/bind/lab on 8:1
  // both / and /srv/bind are parents, and the deeper one wins; /srv/binder only shares its first
  // letters with /srv/bind, so it falls to the root.
  struct Case {
    unsigned major, minor;
    const char* path;
    const char* mountPoint;
  } cases[] = {
      {8, 1, "/srv/lab", "/"},
      {8, 1, "/srv/bind/lab", "/srv/bind"},
      {8, 1, "/srv/binder", "/"},  // a prefix of a name is no parent
      {0, 52, "/mnt/lab rooms/7", "/mnt/lab rooms"},
      {0, 54, "/mnt/over/lab", "/mnt/over"},
      {0, 99, "/mnt/lab rooms/x", "/mnt/lab rooms"},  // a device not listed: by its path
  };
  for (const Case& c : cases) {
    const MountEntry* mount = MountOf(mounts, c.major, c.minor, c.path);
    // Stops here on a null pointer, because the next line reads through it.
    ASSERT_NE(mount, nullptr) << c.path;
    EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.path;
  }
  // Two shares are mounted at /mnt/over, so the mount point cannot tell which was chosen. The
  // source can: device 0:54 is the later mount, the one that is visible there.
  EXPECT_EQ(MountOf(mounts, 0, 54, "/mnt/over/lab")->source, "files:/new");
  // A relative path lies under no mount point, not even the root, so there is no mount to return.
  EXPECT_EQ(MountOf(mounts, 8, 1, "relative"), nullptr);
}

TEST(LabShareTest, EachShareHasItsVerdictAndTheMountOptionThatMendsIt) {
  // The verdict comes from two sources: the mountinfo line gives the type, source, mount point and
  // options, and the statfs number tells the kind of file system. Some cases leave one of them out
  // or make it unknown, to show that the other is enough.
  struct Case {
    const char* share;
    // An empty line stands for a mount that was not found; the finding then names only the type,
    // with no source or mount point.
    std::string line;  // the lab's mountinfo line
    // The 9p case uses a number that belongs to none of the kinds above, so its type in mountinfo
    // has to mark it as a network file system.
    long magic;
    // A note where locks reach every station concerned, an error where an option keeps them on one
    // computer, a warning where neither is known. local_lock=flock stays a note because it leaves
    // byte-range locks going to the server, while posix and all do not.
    Severity severity;
    // Compared as a whole, so a change of wording must be made here too. The fix names the option
    // that was found: nolock is replaced by local_lock=none, while nobrl is just left out. Control
    // characters in a source are shown as visible signs, the escape as an arrow.
    std::string finding;  // after "/lab: <severity>: "
  } cases[] = {
      {"a local disk", "1 0 8:1 / / rw - ext4 /dev/sda1 rw", kExt4, Severity::Note,
       "on a local file system (ext4, /dev/sda1 at /): the stations of this computer see each "
       "other's locks on student.rez"},
      {"NFS with locks", "1 0 0:52 / /mnt/lab rw - nfs4 files:/labs rw,vers=4.2,local_lock=none",
       kNfs, Severity::Note,
       "on an NFS share (nfs4, files:/labs at /mnt/lab): its locks reach the server, so stations "
       "on different computers see each other's locks on student.rez"},
      {"NFS with nolock", "1 0 0:52 / /mnt/lab rw - nfs files:/labs rw,vers=3,nolock", kNfs,
       Severity::Error,
       "on an NFS share (nfs, files:/labs at /mnt/lab) mounted with nolock: each computer keeps "
       "its locks to itself, so stations on two computers can write into student.rez at once "
       "and lose records (fix: mount /mnt/lab anew with the option local_lock=none in place of "
       "nolock, and so in /etc/fstab)"},
      {"NFS with local_lock=all",
       "1 0 0:52 / /mnt/lab rw - nfs4 files:/labs rw,vers=4.1,local_lock=all", kNfs,
       Severity::Error,
       "on an NFS share (nfs4, files:/labs at /mnt/lab) mounted with local_lock=all: each "
       "computer keeps its locks to itself, so stations on two computers can write into "
       "student.rez at once and lose records (fix: mount /mnt/lab anew with the option "
       "local_lock=none in place of local_lock=all, and so in /etc/fstab)"},
      {"NFS with local_lock=posix", "1 0 0:52 / /mnt/lab rw - nfs4 files:/labs rw,local_lock=posix",
       kNfs, Severity::Error,
       "on an NFS share (nfs4, files:/labs at /mnt/lab) mounted with local_lock=posix: each "
       "computer keeps its locks to itself, so stations on two computers can write into "
       "student.rez at once and lose records (fix: mount /mnt/lab anew with the option "
       "local_lock=none in place of local_lock=posix, and so in /etc/fstab)"},
      {"NFS whose flock locks alone stay local",
       "1 0 0:52 / /mnt/lab rw - nfs4 files:/labs rw,local_lock=flock", kNfs, Severity::Note,
       "on an NFS share (nfs4, files:/labs at /mnt/lab): its locks reach the server, so stations "
       "on different computers see each other's locks on student.rez"},
      {"SMB with locks", "1 0 0:60 / /mnt/lab rw - cifs //files/labs rw,vers=3.1.1,cache=strict",
       kSmb2, Severity::Note,
       "on an SMB/CIFS share (cifs, //files/labs at /mnt/lab): its byte-range locks reach the "
       "server, so stations on different computers see each other's locks on student.rez"},
      {"SMB with nobrl", "1 0 0:60 / /mnt/lab rw - cifs //files/labs rw,vers=3.0,nobrl", kCifs,
       Severity::Error,
       "on an SMB/CIFS share (cifs, //files/labs at /mnt/lab) mounted with nobrl: each computer "
       "keeps its locks to itself, so stations on two computers can write into student.rez at "
       "once and lose records (fix: mount /mnt/lab anew without the option nobrl, and so in "
       "/etc/fstab)"},
      {"sshfs", "1 0 0:70 / /mnt/lab rw,nosuid - fuse.sshfs teacher@files:/labs rw,user_id=0",
       kFuse, Severity::Warning,
       "on a FUSE file system (fuse.sshfs, teacher@files:/labs at /mnt/lab): whether its locks "
       "reach other computers is not known, so stations on two computers may write into "
       "student.rez at once and lose records (fix: keep the lab on a local file system, or on an "
       "NFS or SMB share that carries locks to its server)"},
      {"CephFS", "1 0 0:71 / /mnt/lab rw - ceph 10.0.0.5:/ rw,name=lab", kCeph, Severity::Warning,
       "on a network file system (ceph, 10.0.0.5:/ at /mnt/lab) whose locks may not reach other "
       "computers, so stations on two computers may write into student.rez at once and lose "
       "records (fix: keep the lab on a local file system, or on an NFS or SMB share that "
       "carries locks to its server)"},
      {"a network file system statfs does not know",
       "1 0 0:72 / /mnt/lab rw - 9p labshare rw,trans=virtio", kExt4 + 1, Severity::Warning,
       "on a network file system (9p, labshare at /mnt/lab) whose locks may not reach other "
       "computers, so stations on two computers may write into student.rez at once and lose "
       "records (fix: keep the lab on a local file system, or on an NFS or SMB share that "
       "carries locks to its server)"},
      {"NFS where mountinfo lies", "", kNfs, Severity::Note,
       "on an NFS share (nfs): its locks reach the server, so stations on different computers "
       "see each other's locks on student.rez"},
      {"a source that writes escapes", "1 0 0:70 / /mnt/lab rw - fuse.evil \033]0;x\a rw", kFuse,
       Severity::Warning,
       "on a FUSE file system (fuse.evil, ←]0;x• at /mnt/lab): whether its locks reach other "
       "computers is not known, so stations on two computers may write into student.rez at "
       "once and lose records (fix: keep the lab on a local file system, or on an NFS or SMB "
       "share that carries locks to its server)"},
  };
  for (const Case& c : cases) {
    const auto mounts = ParseMountInfo(c.line);
    // Points into mounts, so the vector must outlive it. No entry becomes a null pointer, which
    // DescribeShare accepts.
    const MountEntry* mount = mounts.empty() ? nullptr : mounts.data();
    Diagnostics findings;
    AddShareFinding(DescribeShare(mount, c.magic), "/lab", findings);
    // Exactly one finding for each share, and a stop if there is none, since the lines below read
    // the first.
    ASSERT_EQ(findings.All().size(), 1u) << c.share;
    EXPECT_EQ(findings.All()[0].severity, c.severity) << c.share;
    EXPECT_EQ(findings.All()[0].message, c.finding) << c.share;
  }
}

TEST(LabShareTest, OnlyALocalFileSystemTellsOfOtherClientsChanges) {
  // With no mount given, the statfs number decides alone.
  EXPECT_TRUE(SeesOtherClientsChanges(DescribeShare(nullptr, kExt4).kind));
  // FUSE is listed with the network file systems because its number does not say whether a server
  // stands behind it.
  for (const long magic : {kNfs, kCifs, kSmb2, kFuse, kCeph}) {
    EXPECT_FALSE(SeesOtherClientsChanges(DescribeShare(nullptr, magic).kind)) << magic;
  }
}

TEST(LabShareTest, ClocksMoreThanFiveSecondsApartAreAWarning) {
  struct Case {
    // The server's time for a write, and this computer's clock just before and just after it. The
    // skew is the distance from that span, and zero inside it: 1005.9 lies 4.9 after 1001, and
    // 994.9 lies 5.1 before 1000, which gives -5.1.
    double server, before, after;
    double skew;
    // The limit itself is still accepted: exactly 5 seconds behind gives no warning, and 5.1 does.
    bool warned;
  } cases[] = {
      {1000.5, 1000, 1001, 0, false},                                     // within the write
      {1005.9, 1000, 1001, 4.9, false}, {1006.2, 1000, 1001, 5.2, true},  // the server ahead
      {994.9, 1000, 1001, -5.1, true},                                    // behind
      {995.0, 1000, 1001, -5, false},
  };
  for (const Case& c : cases) {
    const double skew = ClockSkew(c.server, c.before, c.after);
    // Differences such as 1005.9 - 1001 are not exact in binary, so they are compared with a small
    // tolerance.
    EXPECT_NEAR(skew, c.skew, 1e-9) << c.server;
    Diagnostics findings;
    AddClockFinding(skew, "/lab", findings);
    EXPECT_EQ(findings.Count(Severity::Warning), c.warned ? 1 : 0) << c.server;
  }
  Diagnostics ahead;
  // The sign picks the word, here behind, and the message gives whole seconds without a sign:
  // -300.4 becomes 300.
  AddClockFinding(-300.4, "/lab", ahead);
  ASSERT_EQ(ahead.All().size(), 1u);
  EXPECT_EQ(ahead.All()[0].message,
            "the clock of its file system's server is 300 s behind this computer's: the dates in "
            "student.rez and the times in the journal, which come from the stations' clocks, "
            "disagree with the files' (fix: keep the server's and every station's clock in "
            "time, with chrony or systemd-timesyncd)");
}

TEST(LabShareTest, ALabOnThisMachinesDiskIsNamedAndItsProbeLeavesNothing) {
  const TempDir lab;
  std::string error;
  // The other tests pass in made-up mounts; this one checks a real folder on the machine that runs
  // it.
  const auto dir = LabDir::Open(lab.Path(), error);
  ASSERT_TRUE(dir) << error;
  Diagnostics findings;
  CheckLabShare(*dir, findings);
  // The one finding is about the file system; a warning about the clock would be a second.
  ASSERT_EQ(findings.All().size(), 1u) << findings.All().back().message;
  struct statfs fs {};
  ASSERT_EQ(statfs(lab.Path().c_str(), &fs), 0);
  // The temporary folder may lie on any file system, so the wording is checked only where statfs
  // says it is local. The cast is there because the type of f_type differs between platforms.
  if (DescribeShare(nullptr, static_cast<long>(fs.f_type)).kind == ShareKind::Local) {
    EXPECT_EQ(findings.All()[0].severity, Severity::Note);
    EXPECT_TRUE(findings.All()[0].message.starts_with("on a local file system ("))
        << findings.All()[0].message;
  }
  // The folder was empty at the start, so any file the check made and did not remove would show
  // here.
  EXPECT_TRUE(std::filesystem::is_empty(lab.Path()));
}

}  // namespace
}  // namespace exam::admin
