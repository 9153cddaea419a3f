// Root running examctl in a lab while a kiosk account that can write the
// lab swaps its files for links and hard links in a loop: nothing of
// another lab, nor a file outside the lab, is read into the lab or given
// the lab's group and modes. And a station.conf the account made and
// opened to its group comes back root's, with no more than mode 0640.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/lab/codes_command.h"
#include "admin/lab/file_mode_text.h"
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
using exam::fixtures::TempDir;
using exam::fixtures::TestUser;
using exam::fixtures::WriteFileBytes;
using fixtures::Has;

// How long the account's loop runs: a bounded time, no assertion on it.
constexpr std::chrono::milliseconds kRaceSpan{1500};

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs attack over and over as the user in a child process for kRaceSpan,
// and run here as long as the child runs (at least once). Returns the
// child's exit status: 0 when it could take the user's ids.
int WhileAttacked(const TestUser& user, const std::function<void()>& attack,
                  const std::function<void()>& run) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const gid_t group = user.GroupId();
    if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(user.Id()) != 0) _exit(1);
    const double end = Seconds() + std::chrono::duration<double>(kRaceSpan).count();
    while (Seconds() < end) attack();
    _exit(0);
  }
  int status = 0;
  do {
    run();
  } while (waitpid(child, &status, WNOHANG) == 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The account's own file, put in place of name in one step.
void PutOwnFile(const std::filesystem::path& dir, const std::string& name,
                const std::string& bytes) {
  const std::filesystem::path own = dir / ".own";
  const int fd = open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0640);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t ignored = write(fd, bytes.data(), bytes.size());
  close(fd);
  rename(own.c_str(), (dir / name).c_str());
}

// A symbolic or a hard link to target, put in place of name in one step.
void PutLink(const std::filesystem::path& dir, const std::string& name,
             const std::filesystem::path& target, bool hard) {
  const std::filesystem::path link = dir / ".link";
  unlink(link.c_str());
  if ((hard ? ::link(target.c_str(), link.c_str()) : symlink(target.c_str(), link.c_str())) == 0) {
    rename(link.c_str(), (dir / name).c_str());
  }
}

// The regular file's bytes, never read through a link; empty otherwise.
std::string RegularFileBytes(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char chunk[4096];
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

TEST(KioskRaceTest, LabelsSetNeverCopiesTheCodesOfAStationConfALinkLeadsTo) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exrace");
  TempDir parent;
  ASSERT_EQ(chmod(parent.Path().c_str(), 0755), 0);
  // This lab, which the group may write; another lab's codes, root's alone.
  const std::filesystem::path lab = parent / "lab";
  const std::filesystem::path other = parent / "other";
  std::filesystem::create_directories(lab);
  std::filesystem::create_directories(other);
  ASSERT_EQ(chown(lab.c_str(), 0, kiosk.GroupId()), 0);
  ASSERT_EQ(chmod(lab.c_str(), 0770), 0);
  const std::string ours = FormatStationSettings(DefaultLockCodes());
  const LockCodes secret{HashCode("KEY"), HashCode("LOT"), HashCode("RUN")};
  WriteFileBytes(other / "station.conf", FormatStationSettings(secret));
  ASSERT_EQ(chmod((other / "station.conf").c_str(), 0600), 0);
  WriteFileBytes(lab / "station.conf", ours);
  ASSERT_EQ(chown((lab / "station.conf").c_str(), 0, kiosk.GroupId()), 0);
  ASSERT_EQ(chmod((lab / "station.conf").c_str(), 0640), 0);

  bool flip = false;
  int runs = 0;
  std::string leaked;
  const int attacker = WhileAttacked(
      kiosk,
      [&] {
        flip = !flip;
        if (flip) {
          PutOwnFile(lab, "station.conf", ours);
        } else {
          PutLink(lab, "station.conf", other / "station.conf", false);
        }
      },
      [&] {
        std::ostringstream out, err;
        RunLabelsSet(lab, 9, "Моя тема", out, err);
        ++runs;
        const std::string now = RegularFileBytes(lab / "station.conf");
        if (Has(now, secret.supervisor1Hash)) leaked = now;
      });
  ASSERT_EQ(attacker, 0);
  EXPECT_EQ(leaked, "") << "after " << runs << " runs";
  EXPECT_FALSE(Has(RegularFileBytes(lab / "station.conf"), secret.supervisor1Hash));
}

TEST(KioskRaceTest, LabInitForceNeverChangesAFileAHardLinkSwappedInLeadsTo) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exrace");
  TempDir banks;
  banks.Write("work1.dan", "bank one\r\n");
  TempDir parent;
  ASSERT_EQ(chmod(parent.Path().c_str(), 0755), 0);
  // A file outside the lab that anyone may write (so the account may link
  // it), and a lab made as the account's home.
  const std::filesystem::path victim = parent / "shared.txt";
  WriteFileBytes(victim, "anyone's\n");
  ASSERT_EQ(chmod(victim.c_str(), 0666), 0);
  const std::filesystem::path lab = parent / "lab";
  std::filesystem::create_directories(lab);
  ASSERT_EQ(chown(lab.c_str(), kiosk.Id(), kiosk.GroupId()), 0);
  ASSERT_EQ(chmod(lab.c_str(), 0770), 0);

  unsigned turn = 0;
  int runs = 0;
  struct stat changed {};
  bool harmed = false;
  const int attacker = WhileAttacked(
      kiosk,
      [&] {
        ++turn;
        const char* name = turn % 2 == 0 ? "student.rez" : "answers.jsonl";
        if (turn / 2 % 2 == 0) {
          PutLink(lab, name, victim, true);
        } else {
          PutOwnFile(lab, name, "");
        }
      },
      [&] {
        LabInitRequest request;
        request.dir = lab;
        request.banks = banks.Path();
        request.defaultCodes = true;
        request.force = true;
        std::istringstream in;
        std::ostringstream prompts, out, err;
        StreamSecretInput input(in, prompts);
        RunLabInit(request, input, out, err);
        ++runs;
        struct stat st {};
        if (lstat(victim.c_str(), &st) == 0 &&
            ((st.st_mode & 07777) != 0666 || st.st_uid != 0 || st.st_gid != 0)) {
          harmed = true;
          changed = st;
        }
      });
  ASSERT_EQ(attacker, 0);
  EXPECT_FALSE(harmed) << "after " << runs << " runs the file outside has mode "
                       << FileModeText(changed.st_mode & 07777) << ", group " << changed.st_gid;
  EXPECT_EQ(ReadFileBytes(victim), "anyone's\n");
}

struct OwnModeCase {
  mode_t made;   // by the kiosk account
  mode_t after;  // root's new file
};

TEST(KioskRaceTest, AStationConfOfTheAccountsOwnComesBackRootsWithNoMoreThan0640) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exmode");
  const OwnModeCase cases[] = {
      {06775, 0640}, {0664, 0640}, {0660, 0640}, {02640, 0640}, {0600, 0600}};
  const std::string settings = FormatStationSettings(DefaultLockCodes());
  for (const auto& c : cases) {
    for (const bool codes : {true, false}) {
      SCOPED_TRACE(FileModeText(c.made) + (codes ? " codes set" : " labels set"));
      TempDir lab;
      ASSERT_EQ(chown(lab.Path().c_str(), 0, kiosk.GroupId()), 0);
      const std::filesystem::path conf = lab / "station.conf";
      WriteFileBytes(conf, settings);
      ASSERT_EQ(chown(conf.c_str(), kiosk.Id(), kiosk.GroupId()), 0);
      ASSERT_EQ(chmod(conf.c_str(), c.made), 0);
      std::istringstream in("abc\nabc\ndef\ndef\nghi\nghi\n");
      std::ostringstream prompts, out, err;
      StreamSecretInput input(in, prompts);
      const int status = codes ? RunCodesSet(lab.Path(), input, out, err, std::nullopt)
                               : RunLabelsSet(lab.Path(), 9, "Моя тема", out, err);
      ASSERT_EQ(status, 0) << err.str();
      struct stat st {};
      ASSERT_EQ(lstat(conf.c_str(), &st), 0);
      EXPECT_EQ(st.st_uid, 0u);
      EXPECT_EQ(st.st_gid, kiosk.GroupId());
      EXPECT_EQ(FileModeText(st.st_mode & 07777), FileModeText(c.after));
      EXPECT_TRUE(Has(err.str(), "who could change its codes; the new file belongs to root"))
          << err.str();
    }
  }
}

}  // namespace
}  // namespace exam::admin
