// What a kiosk account can do in a lab, tried by a child process that
// takes the account's uid and groups as its effective ids: it reaches the
// lab by its path, as a login does, opens files as the station opens them
// (following links, as the station does) and asks the kernel what it may
// write. Its real and saved uid stay root's, so that the account cannot
// stop it, and it has a deadline.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exam::admin {

enum class ProbeKind {
  kRead,    // open to read, as the station reads a bank or station.conf
  kAppend,  // open to read and write, as the station appends a record
  kWrite,   // whether it may write the file (or, for ".", the directory)
};

struct Probe {
  std::string name;  // in the lab; "." for the directory itself
  ProbeKind kind = ProbeKind::kRead;
};

struct AccountIds {
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // every group of the account, its own among them
};

// The account's ids from the system's database; nothing when there is no
// such account.
std::optional<AccountIds> AccountIdsOf(const std::string& name);

struct ProbeResults {
  int reach = 0;            // 0, or why the account cannot open the lab directory
  std::vector<int> probes;  // 0 when the probe succeeded, else its errno
};

// How long lab check waits for the probes: a child that has not reported
// by then is ended, and the check reports it as failed.
inline constexpr std::chrono::milliseconds kProbeDeadline{30'000};

// Runs the probes in dir (an absolute path) as the account; nothing when
// the child cannot be started, cannot take the account's ids or has not
// reported within the deadline (the reason is in error). Needs root,
// unless the account is the running user. inChild, when given, runs in
// the child before the probes (a test stops the child there).
std::optional<ProbeResults> ProbeAsAccount(const std::filesystem::path& dir,
                                           const AccountIds& account,
                                           const std::vector<Probe>& probes,
                                           std::chrono::milliseconds deadline, std::string& error,
                                           void (*inChild)() = nullptr);

}  // namespace exam::admin
