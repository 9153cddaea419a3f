// `examctl lab init`: a lab directory with the banks, an empty results file
// the group appends to, the codes the group reads, and nothing the group can
// replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/lab/init_command.h"
#include "admin/lab/labels_command.h"
#include "admin/lab/seats_command.h"
#include "base/cp866.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/system_account.h"

namespace exam::admin {
namespace {

using exam::fixtures::ReadFileBytes;
using exam::fixtures::TempDir;
using exam::fixtures::TestUser;
using exam::fixtures::WriteFileBytes;

// Runs RunLabInit inside the test process and checks its exit status, its messages and the files
// it leaves. The fixture holds a directory of source banks and a lab path that does not exist at
// first. Init builds the request and feeds the typed codes from a string, where a person would
// type them. Tests prepare the lab or the banks beforehand, or run Init again over its own result.
// After a refusal they also check that the lab was not made or kept what it held, and settings are
// read back through ReadStationSettings.
std::string DemoBank(int n) {
  return ReadFileBytes(std::filesystem::path(EXAM_BINARY_DIR) / "banks" /
                       ("work" + std::to_string(n) + ".dan"));
}

struct LabInit {
  // Starts at -1, which differs from the 0, 1 and 2 the tests expect from a run.
  int status = -1;
  std::string out, err;
};

class LabInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Banks the station reads, as lab init copies no other without --force.
    banks.Write("work1.dan", DemoBank(1));
    // Banks 1 and 3 leave gaps in the numbering, so a lab is made from the banks that are there,
    // not from a full set.
    banks.Write("work3.dan", DemoBank(3));
    // The number is past work12.dan, the last bank name lab init takes, so this file must not be
    // copied.
    banks.Write("work13.dan", "not a bank of the menu\r\n");
    banks.Write("notes.txt", "not a bank\n");
  }

  // The typed text is three codes, each on two lines as entry and repeat; with defaultCodes it can
  // be empty. Without a group the request leaves the choice to lab init.
  LabInit Init(const std::string& typed, bool defaultCodes = false, bool force = false,
               const std::optional<std::string>& group = std::nullopt) {
    LabInitRequest request;
    request.dir = lab;
    request.group = group;
    request.banks = banks.Path();
    request.defaultCodes = defaultCodes;
    request.force = force;
    std::istringstream in(typed);
    std::ostringstream prompts, out, err;
    // Prompts go to a stream of their own, so out and err hold just what the command itself
    // reports.
    StreamSecretInput input(in, prompts);
    LabInit result;
    result.status = RunLabInit(request, input, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // The mask keeps the setuid, setgid and sticky bits beside the permissions, so an unexpected one
  // fails the comparison too. The name "." gives the lab directory itself.
  mode_t ModeOf(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(stat((lab / name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }

  TempDir banks;
  TempDir parent;
  // A path alone, with nothing made there, so tests can check that a refused run leaves no
  // directory. It is built from parent, which must therefore be declared before it.
  std::filesystem::path lab = parent / "lab";
};

TEST_F(LabInitTest, MakesTheDirectoryWithItsModesAndPrintsTheKioskAccount) {
  const auto init = Init("abc\nabc\ndef\ndef\nghi\nghi\n");
  ASSERT_EQ(init.status, 0) << init.err;

  // The group may enter and list the directory but not add, remove or rename files in it; it can
  // write to student.rez and answers.jsonl through their own modes.
  EXPECT_EQ(ModeOf("."), 0750u);
  EXPECT_EQ(ModeOf("work1.dan"), 0644u);
  EXPECT_EQ(ModeOf("work3.dan"), 0644u);
  EXPECT_EQ(ModeOf("student.rez"), 0660u);
  // Others get no access, as the file holds the hashes of the codes.
  EXPECT_EQ(ModeOf("station.conf"), 0640u);
  EXPECT_EQ(ReadFileBytes(lab / "work3.dan"), DemoBank(3));
  EXPECT_EQ(ReadFileBytes(lab / "student.rez"), "");
  EXPECT_EQ(ModeOf("answers.jsonl"), 0660u);
  EXPECT_EQ(ReadFileBytes(lab / "answers.jsonl"), "");
  EXPECT_FALSE(std::filesystem::exists(lab / "work13.dan"));
  EXPECT_FALSE(std::filesystem::exists(lab / "notes.txt"));

  const auto read = ReadStationSettings(lab);
  ASSERT_TRUE(std::holds_alternative<StationSettings>(read));
  // The second code typed was "def"; it must match in upper case, and it belongs to supervisor2.
  EXPECT_TRUE(CodeMatches("DEF", std::get<StationSettings>(read).codes.supervisor2Hash));

  // A system account with a line in /etc/shadow, made by useradd (or, for
  // one that is there, given the lab by usermod).
  const std::string account = std::string(" --no-create-home --shell ");
  EXPECT_TRUE(init.out.find("  useradd --system --gid ") != std::string::npos
                  ? init.out.find(" --home-dir " + lab.string() + account) != std::string::npos
                  : init.out.find(" --home " + lab.string() + " --shell ") != std::string::npos)
      << init.out;
  EXPECT_NE(init.out.find("ExecStart=-/sbin/agetty --autologin "), std::string::npos) << init.out;
}

TEST_F(LabInitTest, ADirectoryWithAStationsFilesNeedsForceAndKeepsItsResults) {
  std::filesystem::create_directories(lab);
  const std::string results = "IVANOV               EL-12-99    4.5   \r\n";
  WriteFileBytes(lab / "student.rez", results);
  // A mode lab init would not choose, so the 0660 seen after the forced run shows that it was set
  // there.
  ASSERT_EQ(chmod((lab / "student.rez").c_str(), 0600), 0);
  // A bank of the lab's own, which the demo banks lack: it stays, unwritable.
  WriteFileBytes(lab / "work9.dan", "own bank\r\n");
  // Writable by everyone at first; the forced run must bring it to 0644 without touching its
  // bytes.
  ASSERT_EQ(chmod((lab / "work9.dan").c_str(), 0666), 0);

  const auto refused = Init("", true);
  EXPECT_EQ(refused.status, 1);
  // The refusal lists the files found in one message, not just the first.
  EXPECT_NE(refused.err.find("already holds student.rez, work9.dan; --force"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(lab / "work1.dan"));

  const auto forced = Init("", true, true);
  ASSERT_EQ(forced.status, 0) << forced.err;
  // Force copies banks over the lab's, but the results already recorded must stay byte for byte.
  EXPECT_EQ(ReadFileBytes(lab / "student.rez"), results);
  EXPECT_EQ(ModeOf("student.rez"), 0660u);
  EXPECT_TRUE(std::filesystem::exists(lab / "work1.dan"));
  EXPECT_EQ(ReadFileBytes(lab / "work9.dan"), "own bank\r\n");
  EXPECT_EQ(ModeOf("work9.dan"), 0644u);
}

TEST_F(LabInitTest, ABankTheStationWouldStopOnIsRefusedOrWithForceCopiedWithAWarning) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string reason;
  };
  std::string noise;
  // A fixed formula, so the bytes are the same on each run: 13, 252, 235 and so on. As 7919 is
  // odd, the 4096 bytes hold each value from 0 to 255 sixteen times, null bytes and line ends
  // among them.
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
  const Case cases[] = {
      {"random bytes", noise, "the station would stop on this bank: line "},
      {"one very long line", std::string(1 << 16, 'x') + "\r\n",
       "the station would stop on this bank: line 1: the file ends inside question 1"},
      {"six questions", DemoBank(1).substr(0, DemoBank(1).size() / 2),
       "the station would stop on this bank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The forced run of the case before left a lab here, which would be refused for its files
    // instead of for the bank.
    std::filesystem::remove_all(lab);
    banks.Write("work3.dan", c.bytes);
    const auto refused = Init("", true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(
        refused.err.find("examctl: error: " + (banks / "work3.dan").string() + ": " + c.reason),
        std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("give --force to copy it all the same"), std::string::npos);
    // The message must point at the faulty bank alone, so that the reader knows which file to
    // mend.
    EXPECT_EQ(refused.err.find("work1.dan"), std::string::npos) << "work1.dan is sound";
    // The banks are checked before anything is made: even the sound work1.dan does not bring the
    // directory into being.
    EXPECT_FALSE(std::filesystem::exists(lab)) << "nothing is changed";

    const auto forced = Init("", true, true);
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find("examctl: warning: " + (banks / "work3.dan").string() +
                              ": copied, but the station would stop on this bank"),
              std::string::npos)
        << forced.err;
    // Force copies the bank as it is, with no repair or cutting short.
    EXPECT_EQ(ReadFileBytes(lab / "work3.dan"), c.bytes);
  }
}

// A bank of gigabytes (a sparse file costs no disk) is refused by its size
// before it is read, with --force too, and nothing is made.
TEST_F(LabInitTest, ABankLargerThanAnyTheStationReadsIsRefusedUnread) {
  // The type matters, as 4 << 30 does not fit a 32-bit int. The size is 4294967296 bytes, 4096
  // times the limit of 1048576.
  std::filesystem::resize_file(banks / "work3.dan", std::uintmax_t{4} << 30);
  // Force lets a malformed bank through, as the test before shows, but not one over the size
  // limit.
  for (const bool force : {false, true}) {
    SCOPED_TRACE(force ? "with --force" : "without --force");
    const auto refused = Init("", true, force);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("examctl: error: " + (banks / "work3.dan").string() +
                               ": more than 1048576 bytes, larger than any bank the station can "
                               "read; not read"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(lab)) << "nothing is made";
  }
}

TEST_F(LabInitTest, AnyOneOfAStationsFilesIsEnoughToRefuseAndAFileIsNoDirectory) {
  struct Case {
    const char* present;
    const char* message;
  };
  const Case cases[] = {
      {"station.conf", "already holds station.conf; --force"},
      {"student.rez", "already holds student.rez; --force"},
      {"work12.dan", "already holds work12.dan; --force"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.present);
    std::filesystem::remove_all(lab);
    std::filesystem::create_directories(lab);
    // The text is no valid bank, record or settings file: the name alone is enough to refuse.
    WriteFileBytes(lab / c.present, "kept\r\n");
    const auto refused = Init("", true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
    EXPECT_EQ(ReadFileBytes(lab / c.present), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(lab / "work1.dan"));
  }

  // The last case left a directory at this path, which must go before a plain file can take its
  // place.
  std::filesystem::remove_all(lab);
  WriteFileBytes(lab, "a file\n");
  // Force is given to show that it overrides files in a lab, but not a path that is no directory.
  const auto notDirectory = Init("", true, true);
  EXPECT_EQ(notDirectory.status, 1);
  EXPECT_NE(notDirectory.err.find(lab.string() + " is not a directory"), std::string::npos)
      << notDirectory.err;
}

// A directory made as the kiosk account's home belongs to that account,
// which could then replace the banks whatever their modes.
TEST_F(LabInitTest, WarnsWhenAMemberOfTheGroupOwnsTheDirectoryOrABank) {
  // Giving files to another account and making a test user both need root.
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exlab");
  std::filesystem::create_directories(lab);
  ASSERT_EQ(chown(lab.c_str(), kiosk.Id(), kiosk.GroupId()), 0);
  WriteFileBytes(lab / "work9.dan", "own bank\r\n");
  ASSERT_EQ(chown((lab / "work9.dan").c_str(), kiosk.Id(), kiosk.GroupId()), 0);

  const auto init = Init("", true, true, kiosk.GroupName());
  ASSERT_EQ(init.status, 0) << init.err;
  // Directory and bank stand in one warning, each with its owner, and the run still succeeds.
  EXPECT_NE(
      init.err.find("examctl: warning: " + lab.string() + " (" + kiosk.Name() + "), work9.dan (" +
                    kiosk.Name() + ") belong to a member of the group " + kiosk.GroupName()),
      std::string::npos)
      << init.err;

  // Given to root, nothing is left to warn about.
  ASSERT_EQ(chown(lab.c_str(), 0, kiosk.GroupId()), 0);
  ASSERT_EQ(chown((lab / "work9.dan").c_str(), 0, kiosk.GroupId()), 0);
  const auto again = Init("", true, true, kiosk.GroupName());
  ASSERT_EQ(again.status, 0) << again.err;
  // The whole of err is compared, so a warning of another kind would fail here too.
  EXPECT_EQ(again.err, "");
}

TEST_F(LabInitTest, DefaultCodesLeaveNoStationConf) {
  const auto first = Init("abc\nabc\ndef\ndef\nghi\nghi\n");
  ASSERT_EQ(first.status, 0) << first.err;
  // Choosing the default codes takes away the station.conf that the first run wrote, since that
  // file held nothing but codes.
  const auto again = Init("", true, true);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(std::filesystem::exists(lab / "station.conf"));
  EXPECT_NE(again.out.find("the default lock codes QZM, WXP and VNB apply"), std::string::npos)
      << again.out;
}

TEST_F(LabInitTest, MenuLabelsAreNeverRemovedWithTheCodesAndNewCodesKeepThem) {
  ASSERT_EQ(Init("abc\nabc\ndef\ndef\nghi\nghi\n").status, 0);
  std::ostringstream out, err;
  // Entry 9 is the first of the entries, 9 to 12, that can be given a label.
  ASSERT_EQ(RunLabelsSet(lab, 9, "Моя тема", out, err), 0) << err.str();

  // The default codes would mean removing station.conf, and the label with it, so the run is
  // refused even with force.
  const auto refused = Init("", true, true);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("station.conf holds labels of menu entries 9 to 12"),
            std::string::npos)
      << refused.err;
  ASSERT_TRUE(std::filesystem::exists(lab / "station.conf"));

  // New codes rewrite station.conf instead of removing it, so this run is allowed, and the label
  // must be carried over.
  ASSERT_EQ(Init("jkl\njkl\nmno\nmno\npqr\npqr\n", false, true).status, 0);
  const auto read = ReadStationSettings(lab);
  ASSERT_TRUE(std::holds_alternative<StationSettings>(read));
  const auto& settings = std::get<StationSettings>(read);
  EXPECT_TRUE(CodeMatches("MNO", settings.codes.supervisor2Hash));
  // Index 0 stands for menu entry 9. The label was given in UTF-8 and is kept in CP866, so the
  // expected text is converted first.
  EXPECT_EQ(settings.labels[0], Utf8ToCp866("Моя тема"));
}

// A student's extra time, and the seats' names, are never lost with the
// codes either.
TEST_F(LabInitTest, SeatSettingsAreNeverRemovedWithTheCodesAndNewCodesKeepThem) {
  ASSERT_EQ(Init("abc\nabc\ndef\ndef\nghi\nghi\n").status, 0);
  std::ostringstream out, err;
  // A factor of 1.5 is stored as a whole percentage, which the last check reads back as 150.
  ASSERT_EQ(RunLabSeat({.dir = lab, .seat = "10.0.0.9", .time = "1.5"}, out, err), 0) << err.str();

  const auto refused = Init("", true, true);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("station.conf holds seats' names, time factors or seats turned off"),
            std::string::npos)
      << refused.err;

  // Both halves of the rule are needed: the refusal protects the seat when the file would go, and
  // this run shows that it survives when the file is written anew.
  ASSERT_EQ(Init("jkl\njkl\nmno\nmno\npqr\npqr\n", false, true).status, 0);
  const auto read = ReadStationSettings(lab);
  ASSERT_TRUE(std::holds_alternative<StationSettings>(read));
  EXPECT_EQ(SeatSettingOf(std::get<StationSettings>(read).seats, "10.0.0.9").timePercent, 150);
}

TEST_F(LabInitTest, NothingIsMadeWhenTheCodesOrTheBanksAreMissing) {
  // The input ends after the first of three codes, so the run fails before the lab is made.
  const auto noCodes = Init("abc\nabc\n");
  EXPECT_EQ(noCodes.status, 1);
  EXPECT_FALSE(std::filesystem::exists(lab));

  std::filesystem::remove(banks / "work1.dan");
  std::filesystem::remove(banks / "work3.dan");
  // The default codes are chosen so that the missing banks are the one thing left to fail. Their
  // status is 2, unlike the 1 for missing codes.
  const auto noBanks = Init("", true);
  EXPECT_EQ(noBanks.status, 2);
  EXPECT_NE(noBanks.err.find("no question banks (work1.dan ... work12.dan) in "), std::string::npos)
      << noBanks.err;
  EXPECT_FALSE(std::filesystem::exists(lab));
}

}  // namespace
}  // namespace exam::admin
