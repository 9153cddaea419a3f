// Who can read station.conf after `codes set` and `labels set`: the kiosk
// account reads it through its group, and a file that is replaced keeps
// what it had.
#include "admin/lab/station_conf_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/lab/codes_command.h"
#include "admin/lab/file_mode_text.h"
#include "admin/lab/labels_command.h"
#include "support/system_account.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::TestGroup;

// Three codes, each entered twice alike, so the dialogue runs through without a complaint.
constexpr const char* kCodes = "abc\nabc\ndef\ndef\nghi\nghi\n";

// What one run left behind. The status starts at -1, so a result never filled in cannot pass for
// success.
struct CodesSet {
  int status = -1;
  std::string out, err;
};

// Runs the command with the same typed codes each time, so tests differ just in the directory's
// state and the group. Without a group the command has to find one itself, from the old file or
// the directory.
CodesSet SetCodes(const TempDir& dir, const std::optional<std::string>& group = std::nullopt) {
  std::istringstream in(kCodes);
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  CodesSet result;
  result.status = RunCodesSet(dir.Path(), input, out, err, group);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// EXPECT_EQ is used because a fatal ASSERT cannot stand in a function that returns a value. After
// a failure the caller gets a zeroed struct.
struct stat StatOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

// before is given to the old file and after is expected on its replacement.
struct ReplacedModeCase {
  mode_t before;
  mode_t after;
  const char* warning;  // on stderr after "examctl: warning: ...: its group <g>"; "" for none
};

// The write bit for others is the one bit taken away: 0666 becomes 0664 and 0602 becomes 0600. The
// warning depends on the group's bits: no read bit means the kiosk account is shut out, a write
// bit means it could change the codes, and 0640 or 0644 is silent.
TEST(StationConfAccessTest, AReplacedFileKeepsItsModeButNotAnyonesWriteAndSaysWhatItsGroupMayDo) {
  const ReplacedModeCase cases[] = {
      {0600, 0600, " cannot read it, so a kiosk account in that group cannot start the station"},
      {0640, 0640, ""},
      {0644, 0644, ""},
      {0660, 0660, " can write it, so a kiosk account in that group could set codes of its own"},
      // The station refuses a file anyone may write: that right goes.
      {0666, 0664, " can write it"},
      {0602, 0600, " cannot read it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FileModeText(c.before));
    TempDir dir;
    dir.Write("station.conf", "# old\n");
    // chmod sets the exact mode whatever the umask made of it when the file was written.
    ASSERT_EQ(chmod((dir / "station.conf").c_str(), c.before), 0);
    const auto set = SetCodes(dir);
    ASSERT_EQ(set.status, 0) << set.err;
    // The mask 07777 also takes in the setuid, setgid and sticky bits, so a stray one would fail
    // the comparison.
    EXPECT_EQ(StatOf(dir / "station.conf").st_mode & 07777, c.after);
    EXPECT_NE(set.out.find("(mode " + FileModeText(c.after) + ", group "), std::string::npos)
        << set.out;
    if (*c.warning == '\0') {
      EXPECT_EQ(set.err.find("warning"), std::string::npos) << set.err;
    } else {
      EXPECT_NE(set.err.find("examctl: warning: "), std::string::npos) << set.err;
      EXPECT_NE(set.err.find("has mode " + FileModeText(c.after) + ": its group "),
                std::string::npos)
          << set.err;
      EXPECT_NE(set.err.find(c.warning), std::string::npos) << set.err;
    }
  }
}

// There is no old mode to keep here, so the command's own choice of 0640 shows.
TEST(StationConfAccessTest, ANewFileReadableByItsGroupGivesNoWarning) {
  TempDir dir;
  const auto set = SetCodes(dir);
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err.find("warning"), std::string::npos) << set.err;
  EXPECT_NE(set.out.find("(mode 0640, group "), std::string::npos) << set.out;
}

TEST(StationConfAccessTest, AnUnknownGroupIsRefusedBeforeAnyCodeIsAsked) {
  TempDir dir;
  // Valid codes are waiting in the input, so the unknown group alone can stop the run. Status 1
  // tells this refusal from a file failure, which is 2.
  const auto set = SetCodes(dir, "no-such-group-here");
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("no group named no-such-group-here"), std::string::npos) << set.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "station.conf"));
}

TEST(StationConfAccessTest, OwnerGroupAndModeOfARootFileStayAndAGroupCanBeGiven) {
  // Giving files to another group and to owner 0 needs root, so other accounts skip the test.
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestGroup exam("extest");
  TempDir dir;
  dir.Write("station.conf", "# old\n");
  ASSERT_EQ(chown((dir / "station.conf").c_str(), 0, exam.Id()), 0);
  ASSERT_EQ(chmod((dir / "station.conf").c_str(), 0640), 0);

  // The directory still has its own group here, so the exam group on the result comes from the
  // replaced file.
  const auto kept = SetCodes(dir);
  ASSERT_EQ(kept.status, 0) << kept.err;
  auto st = StatOf(dir / "station.conf");
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, exam.Id());
  EXPECT_NE(kept.out.find("group " + exam.Name()), std::string::npos) << kept.out;

  // A new file in a directory of the group gets that group too.
  ASSERT_EQ(std::filesystem::remove(dir / "station.conf"), true);
  ASSERT_EQ(chown(dir.Path().c_str(), 0, exam.Id()), 0);
  ASSERT_EQ(SetCodes(dir).status, 0);
  st = StatOf(dir / "station.conf");
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_gid, exam.Id());

  // --group replaces the group of the file it replaces; mode and owner stay.
  ASSERT_EQ(chown((dir / "station.conf").c_str(), 0, 0), 0);
  // The file was just given group 0, which a run without the option would keep, so the exam group
  // here is the option's doing.
  ASSERT_EQ(SetCodes(dir, exam.Name()).status, 0);
  st = StatOf(dir / "station.conf");
  EXPECT_EQ(st.st_gid, exam.Id());
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A label set afterwards keeps them as well.
  std::ostringstream out, err;
  // This command takes no group and rewrites the same station.conf, so it must carry over the
  // access that the codes command left.
  ASSERT_EQ(RunLabelsSet(dir.Path(), 9, "Моя тема", out, err), 0) << err.str();
  st = StatOf(dir / "station.conf");
  EXPECT_EQ(st.st_gid, exam.Id());
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace exam::admin
