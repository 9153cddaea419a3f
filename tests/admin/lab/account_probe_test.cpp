// The child that tries a lab as the kiosk account: the account cannot stop
// it (its real uid stays root's), and one stopped all the same is ended at
// its deadline and reported as failed.
#include "admin/lab/account_probe.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "admin/admin_test_support.h"
#include "support/system_account.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::TestUser;

void StopSelf() { raise(SIGSTOP); }

TEST(AccountProbeTest, AProbeThatDoesNotReportByItsDeadlineIsEndedAndFails) {
  TempDir lab;
  // As root the probe takes the ids given: root's own here.
  const AccountIds ids =
      geteuid() == 0 ? AccountIds{0, 0, {0}} : AccountIds{getuid(), getgid(), {getgid()}};
  std::string error;
  const auto stopped = ProbeAsAccount(lab.Path(), ids, {{".", ProbeKind::kWrite}},
                                      std::chrono::milliseconds(200), error, StopSelf);
  EXPECT_FALSE(stopped.has_value());
  EXPECT_EQ(error, "it did not end within 1 second");
  // No child is left behind, stopped or not.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);

  // Unhindered, the same probe reports.
  const auto done =
      ProbeAsAccount(lab.Path(), ids, {{".", ProbeKind::kWrite}}, kProbeDeadline, error);
  ASSERT_TRUE(done.has_value()) << error;
  EXPECT_EQ(done->reach, 0);
}

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(AccountProbeTest, TheAccountCannotStopTheProbeThatTriesTheLabAsIt) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exstop");
  TempDir lab;
  ASSERT_EQ(chmod(lab.Path().c_str(), 0755), 0);
  ASSERT_EQ(chown(lab.Path().c_str(), 0, kiosk.GroupId()), 0);
  // The account stops whatever it may signal, in a loop, for a bounded time.
  const pid_t attacker = fork();
  ASSERT_GE(attacker, 0);
  if (attacker == 0) {
    const gid_t group = kiosk.GroupId();
    if (setgroups(1, &group) != 0 || setgid(group) != 0 || setuid(kiosk.Id()) != 0) _exit(1);
    const double end = Seconds() + 1.5;
    while (Seconds() < end) kill(-1, SIGSTOP);
    _exit(0);
  }
  const auto ids = AccountIdsOf(kiosk.Name());
  ASSERT_TRUE(ids.has_value());
  int status = 0;
  int runs = 0;
  do {
    std::string error;
    // A probe the account stopped would miss this deadline.
    const auto done = ProbeAsAccount(lab.Path(), *ids, {{".", ProbeKind::kWrite}},
                                     std::chrono::milliseconds(5000), error);
    ASSERT_TRUE(done.has_value()) << "run " << runs << ": " << error;
    ++runs;
  } while (waitpid(attacker, &status, WNOHANG) == 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace exam::admin
