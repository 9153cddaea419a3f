// Root running examctl in a lab a kiosk account can write: what the account
// plants there (a link to a file of root's, a FIFO, a link for the lab
// itself) is refused or replaced, and nothing outside the lab changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/lab/codes_command.h"
#include "admin/lab/init_command.h"
#include "admin/lab/labels_command.h"
#include "admin/lab/secret_input.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/system_account.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::ReadFileBytes;
using exam::fixtures::RunAsUser;
using exam::fixtures::TempDir;
using exam::fixtures::TestUser;
using exam::fixtures::WriteFileBytes;

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome LabInit(const std::filesystem::path& lab, const std::filesystem::path& banks) {
  LabInitRequest request;
  request.dir = lab;
  request.banks = banks;
  request.defaultCodes = true;
  request.force = true;
  std::istringstream in;
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  Outcome run;
  run.status = RunLabInit(request, input, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

Outcome CodesSet(const std::filesystem::path& lab) {
  std::istringstream in("abc\nabc\ndef\ndef\nghi\nghi\n");
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  Outcome run;
  run.status = RunCodesSet(lab, input, out, err, std::nullopt);
  run.out = out.str();
  run.err = err.str();
  return run;
}

Outcome LabelsSet(const std::filesystem::path& lab) {
  std::ostringstream out, err;
  Outcome run;
  run.status = RunLabelsSet(lab, 9, "Моя тема", out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

struct stat StatOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// A file of root's outside the lab, and what it was.
class Victim {
 public:
  Victim() {
    dir_.Write("secret", "root's own\n");
    EXPECT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    EXPECT_EQ(chmod(File().c_str(), 0600), 0);
    before_ = StatOf(File());
  }
  std::filesystem::path File() const { return dir_ / "secret"; }
  void ExpectUnchanged() const {
    const struct stat now = StatOf(File());
    EXPECT_EQ(now.st_mode, before_.st_mode);
    EXPECT_EQ(now.st_uid, before_.st_uid);
    EXPECT_EQ(now.st_gid, before_.st_gid);
    EXPECT_EQ(ReadFileBytes(File()), "root's own\n");
  }

 private:
  TempDir dir_;
  struct stat before_ {};
};

using fixtures::Has;

struct PlantCase {
  const char* name;  // where in the lab
  bool fifo;         // a FIFO; otherwise a link to the victim
  bool refused;      // lab init refuses it; otherwise a bank copied replaces it
  const char* message;
};

TEST(LabSafetyTest, LabInitChangesNothingThroughWhatAKioskAccountPlantedInTheLab) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exsafe");
  TempDir banks;
  banks.Write("work1.dan", "bank one\r\n");
  banks.Write("work3.dan", "bank three\r\n");
  const PlantCase cases[] = {
      // Any bank the source lacks, and every other file of the station.
      {"work9.dan", false, true, "work9.dan is a symbolic link to "},
      {"work12.dan", true, true, "work12.dan is a FIFO, where the station's file belongs"},
      {"student.rez", false, true, "student.rez is a symbolic link to "},
      {"answers.jsonl", false, true, "answers.jsonl is a symbolic link to "},
      {"station.conf", false, true, "station.conf is a symbolic link to "},
      // A FIFO nothing reads: opening it to write would wait for ever.
      {"student.rez", true, true, "student.rez is a FIFO, where the station's file belongs"},
      // A bank the source has is copied over whatever is there.
      {"work1.dan", false, false, "work1.dan was a symbolic link to "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " (FIFO)" : " (link)"));
    Victim victim;
    TempDir parent;
    ASSERT_EQ(chmod(parent.Path().c_str(), 0755), 0);
    const std::filesystem::path lab = parent / "lab";
    // A lab made as the account's home, before lab init set its modes.
    std::filesystem::create_directory(lab);
    ASSERT_EQ(chown(lab.c_str(), kiosk.Id(), kiosk.GroupId()), 0);
    ASSERT_EQ(chmod(lab.c_str(), 0770), 0);
    const std::filesystem::path planted = lab / c.name;
    ASSERT_EQ(RunAsUser(kiosk,
                        [&] {
                          return c.fifo ? mkfifo(planted.c_str(), 0666)
                                        : symlink(victim.File().c_str(), planted.c_str());
                        }),
              0);

    const Outcome init = LabInit(lab, banks.Path());
    victim.ExpectUnchanged();
    EXPECT_TRUE(Has(init.err, c.message)) << init.err;
    if (c.refused) {
      EXPECT_EQ(init.status, 1) << init.err;
      // Refused before anything was changed.
      EXPECT_EQ(StatOf(lab).st_mode & 07777, 0770u);
      EXPECT_FALSE(std::filesystem::exists(lab / "work3.dan"));
      EXPECT_EQ(StatOf(planted).st_uid, kiosk.Id());
    } else {
      EXPECT_EQ(init.status, 0) << init.err;
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(planted)));
      EXPECT_EQ(ReadFileBytes(planted), "bank one\r\n");
    }
  }
}

TEST(LabSafetyTest, ALabNamedByALinkSaysWhereItLeadsAndOneAKioskAccountMadeIsRefused) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exsafe");
  TempDir banks;
  banks.Write("work1.dan", "bank one\r\n");
  TempDir elsewhere;  // root's, mode 0700
  const struct stat before = StatOf(elsewhere.Path());

  // The account's home, where it made "lab" lead to a directory of root's.
  TempDir home;
  ASSERT_EQ(chmod(home.Path().c_str(), 0755), 0);
  ASSERT_EQ(chown(home.Path().c_str(), kiosk.Id(), kiosk.GroupId()), 0);
  const std::filesystem::path planted = home / "lab";
  ASSERT_EQ(RunAsUser(kiosk, [&] { return symlink(elsewhere.Path().c_str(), planted.c_str()); }),
            0);
  const Outcome refused = LabInit(planted, banks.Path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(Has(refused.err, planted.string() + " is a symbolic link to " +
                                   elsewhere.Path().string() + ", which " + kiosk.Name() +
                                   " could have made or replaced"))
      << refused.err;
  const struct stat after = StatOf(elsewhere.Path());
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "work1.dan"));

  // Root's own link in root's own directory is followed, and said so.
  TempDir parent;
  const std::filesystem::path link = parent / "lab";
  std::filesystem::create_directory_symlink(elsewhere.Path(), link);
  const Outcome followed = LabInit(link, banks.Path());
  EXPECT_EQ(followed.status, 0) << followed.err;
  EXPECT_TRUE(Has(followed.out, link.string() + " is a symbolic link to " +
                                    elsewhere.Path().string() + ": the lab is there"))
      << followed.out;
  EXPECT_EQ(ReadFileBytes(elsewhere / "work1.dan"), "bank one\r\n");
}

TEST(LabSafetyTest, CodesAndLabelsSetReplaceNoLinkAndLeaveNoMemberOfTheGroupOwningTheCodes) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exsafe");
  TempDir lab;
  ASSERT_EQ(chmod(lab.Path().c_str(), 0770), 0);
  ASSERT_EQ(chown(lab.Path().c_str(), 0, kiosk.GroupId()), 0);
  const std::string settings = FormatStationSettings(DefaultLockCodes());
  const std::filesystem::path own = lab / "mine.conf";
  const std::filesystem::path conf = lab / "station.conf";
  // The account's own file, and station.conf leading to it.
  ASSERT_EQ(RunAsUser(kiosk,
                      [&] {
                        const int fd = open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0640);
                        if (fd < 0) return 1;
                        const bool written = write(fd, settings.data(), settings.size()) ==
                                             static_cast<ssize_t>(settings.size());
                        close(fd);
                        return written && symlink("mine.conf", conf.c_str()) == 0 ? 0 : 1;
                      }),
            0);
  for (const auto& run : {CodesSet(lab.Path()), LabelsSet(lab.Path())}) {
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(Has(run.err, conf.string() + " is a symbolic link, not a regular file")) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(conf));
    EXPECT_EQ(ReadFileBytes(own), settings);
    EXPECT_EQ(StatOf(own).st_uid, kiosk.Id());
  }

  // A station.conf of the account's own: the new one is root's, and a
  // warning says why.
  std::filesystem::remove(conf);
  WriteFileBytes(conf, settings);
  const std::string warning = conf.string() + " belonged to " + kiosk.Name() +
                              ", a member of its group " + kiosk.GroupName() +
                              ", who could change its codes; the new file belongs to root";
  for (const auto& set : {std::function<Outcome()>([&] { return CodesSet(lab.Path()); }),
                          std::function<Outcome()>([&] { return LabelsSet(lab.Path()); })}) {
    ASSERT_EQ(chown(conf.c_str(), kiosk.Id(), kiosk.GroupId()), 0);
    ASSERT_EQ(chmod(conf.c_str(), 0640), 0);
    const Outcome run = set();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.err, "examctl: warning: " + warning)) << run.err;
    const struct stat st = StatOf(conf);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, kiosk.GroupId());
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

// Without root too: a FIFO where student.rez belongs ends lab init at once.
TEST(LabSafetyTest, AFifoWhereTheResultsFileBelongsIsRefusedWithoutWaiting) {
  TempDir banks;
  banks.Write("work1.dan", "bank one\r\n");
  TempDir lab;
  ASSERT_EQ(mkfifo((lab / "student.rez").c_str(), 0600), 0);
  const Outcome init = LabInit(lab.Path(), banks.Path());
  EXPECT_EQ(init.status, 1);
  EXPECT_TRUE(Has(init.err, "student.rez is a FIFO, where the station's file belongs")) << init.err;
  EXPECT_FALSE(std::filesystem::exists(lab / "work1.dan"));
}

}  // namespace
}  // namespace exam::admin
