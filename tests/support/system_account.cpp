#include "support/system_account.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace exam::fixtures {
namespace {

// The account tools, quiet; their failure is an exception.
void Run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

}  // namespace

std::optional<std::string> RootOnlyReason() {
  if (geteuid() != 0) return "adding the test's accounts needs root";
  if (access("/usr/sbin/useradd", X_OK) != 0 || access("/usr/sbin/groupadd", X_OK) != 0) {
    return "useradd and groupadd are not installed";
  }
  return std::nullopt;
}

// The process id keeps the names of test processes running at once apart; two live objects with
// the same prefix in one process would collide.
TestGroup::TestGroup(std::string_view prefix)
    : name_(std::string(prefix) + std::to_string(getpid())) {
  Run("/usr/sbin/groupadd --system " + name_);
  const group* entry = getgrnam(name_.c_str());
  if (entry == nullptr) throw std::runtime_error("no group " + name_ + " after groupadd");
  id_ = entry->gr_gid;
}

TestGroup::~TestGroup() {
  [[maybe_unused]] const int ignored =
      std::system(("/usr/sbin/groupdel " + name_ + " >/dev/null 2>&1").c_str());
}

// The group must exist before useradd names it in --gid. If useradd fails, the finished group_
// member is still destroyed and its group removed.
TestUser::TestUser(std::string_view prefix) : group_(prefix) {
  Run("/usr/sbin/useradd --system --no-create-home --shell /usr/sbin/nologin --gid " +
      group_.Name() + " " + group_.Name());
  const passwd* entry = getpwnam(group_.Name().c_str());
  if (entry == nullptr) throw std::runtime_error("no user " + group_.Name() + " after useradd");
  id_ = entry->pw_uid;
}

// The user goes first: group_ is destroyed after this body, and groupdel refuses a group that is
// still a user's primary one.
TestUser::~TestUser() {
  [[maybe_unused]] const int ignored =
      std::system(("/usr/sbin/userdel " + group_.Name() + " >/dev/null 2>&1").c_str());
}

int RunAsUser(const TestUser& user, const std::function<int()>& what) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(user.GroupId()) != 0 || setuid(user.Id()) != 0) {
      _exit(255);
    }
    _exit(what());
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace exam::fixtures
