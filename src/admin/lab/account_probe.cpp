/*
 * Finds out what an account may do in a directory by having the kernel decide: a forked child
 * takes the account's ids, tries each probe and sends the outcomes back through a pipe.
 * AccountIdsOf supplies the ids that ProbeAsAccount needs. The parent reads until the pipe ends or
 * the deadline passes, then reaps the child, and accepts the outcomes only after a zero exit
 * status and the full number of bytes. A zero byte means the probe succeeded; any other is its
 * errno.
 */
#include "admin/lab/account_probe.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "admin/core/translation.h"
#include "base/write_all.h"

namespace exam::admin {
namespace {

// An errno in one byte; 255 for one that does not fit.
unsigned char ErrnoByte(int error) { return static_cast<unsigned char>(std::min(error, 255)); }

// In the child: each probe's outcome, one byte each after the one of the
// directory. Only system calls, on memory prepared before the fork.
void RunProbes(const std::filesystem::path& dir, const std::vector<Probe>& probes,
               std::string& outcome) {
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  outcome[0] = static_cast<char>(dirFd < 0 ? ErrnoByte(errno) : 0);
  for (std::size_t i = 0; i < probes.size(); ++i) {
    int result = 0;
    if (dirFd < 0) {
      // With the directory out of reach nothing in it can be tried, so each probe gets EACCES
      // while the first byte keeps the real errno of the failed open.
      result = EACCES;
    } else if (probes[i].kind == ProbeKind::kWrite) {
      // AT_EACCESS makes the check use the effective ids; the real ones may still be root's.
      // Nothing is opened for this kind of probe.
      result = faccessat(dirFd, probes[i].name.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    } else {
      const int flags = probes[i].kind == ProbeKind::kRead ? O_RDONLY : O_RDWR;
      // O_NONBLOCK keeps the open of a FIFO from waiting for its other end.
      const int fd = openat(dirFd, probes[i].name.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
      result = fd < 0 ? errno : 0;
      if (fd >= 0) close(fd);
    }
    outcome[i + 1] = static_cast<char>(ErrnoByte(result));
  }
}

}  // namespace

std::optional<AccountIds> AccountIdsOf(const std::string& name) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return std::nullopt;
  }
  AccountIds ids{found->pw_uid, found->pw_gid, {}};
  int count = 64;
  ids.groups.resize(static_cast<std::size_t>(count));
  // When the array is too small glibc returns -1 and puts the needed number in count: for 100
  // groups the first pass fails with 64 places and the second succeeds. The resize below then
  // trims the spare place.
  while (getgrouplist(name.c_str(), ids.gid, ids.groups.data(), &count) < 0) {
    ids.groups.resize(static_cast<std::size_t>(count) + 1);
  }
  ids.groups.resize(static_cast<std::size_t>(count));
  return ids;
}

std::optional<ProbeResults> ProbeAsAccount(const std::filesystem::path& dir,
                                           const AccountIds& account,
                                           const std::vector<Probe>& probes,
                                           std::chrono::milliseconds deadline, std::string& error,
                                           void (*inChild)()) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  // Allocated before the fork, because a child of a process with several threads may find the
  // heap's lock held. Three probes need four bytes.
  std::string outcome(probes.size() + 1, '\0');
  // A process already running as the account skips the id changes, since setgroups needs a
  // privilege an ordinary user lacks.
  const bool asSelf = getuid() == account.uid && geteuid() == account.uid;
  const pid_t child = fork();
  if (child < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(channel[0]);
    // The groups first: they can be set only while the ids are still
    // root's. Only the effective ids change (and with them the file
    // system's): with real and saved ids root's, the account may send the
    // child no signal.
    if (!asSelf && (setgroups(account.groups.size(), account.groups.data()) != 0 ||
                    setresgid(static_cast<gid_t>(-1), account.gid, static_cast<gid_t>(-1)) != 0 ||
                    setresuid(static_cast<uid_t>(-1), account.uid, static_cast<uid_t>(-1)) != 0)) {
      _exit(125);
    }
    if (inChild != nullptr) inChild();
    RunProbes(dir, probes, outcome);
    // _exit runs no exit handlers and flushes no stdio buffers copied from the parent, so nothing
    // is printed twice.
    _exit(WriteAll(channel[1], outcome) ? 0 : 126);
  }
  // The parent's copy of the write end has to go, or read would never see the end of the pipe and
  // each call would last until the deadline.
  close(channel[1]);
  std::string received;
  char chunk[4096];
  const auto end = std::chrono::steady_clock::now() + deadline;
  bool late = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      late = true;
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    // The cap of a minute keeps the timeout within an int; a poll that times out only goes round
    // to the deadline test again.
    const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) continue;
    if (polled < 0) break;
    const ssize_t n = read(channel[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    received.append(chunk, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  // The kill comes before waitpid, which would otherwise block for as long as a stuck child lives.
  if (late) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late) {
    // Rounded up, so a deadline of 1500 ms is reported as 2 seconds and one below a second is not
    // reported as 0.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(deadline).count();
    error = Fill(TrN("it did not end within {1} second", "it did not end within {1} seconds",
                     static_cast<unsigned long>(seconds)),
                 {std::to_string(seconds)});
    return std::nullopt;
  }
  // The exact length guarantees that received[0] exists and that each probe has its result, in the
  // order given.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() != outcome.size()) {
    error = WIFEXITED(status) && WEXITSTATUS(status) == 125
                ? std::string(Tr("cannot take the account's user and group ids"))
                : std::string(Tr("the check as the account ended early"));
    return std::nullopt;
  }
  ProbeResults results;
  results.reach = static_cast<unsigned char>(received[0]);
  for (std::size_t i = 1; i < received.size(); ++i) {
    results.probes.push_back(static_cast<unsigned char>(received[i]));
  }
  return results;
}

}  // namespace exam::admin
