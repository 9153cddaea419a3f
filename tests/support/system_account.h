// A group, or a user with a group of its own, added to the system for one
// test and removed after it. Adding accounts needs root; tests without it
// skip with RootOnlyReason().
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace exam::fixtures {

// Why a test that adds accounts cannot run here, or nothing when it can.
std::optional<std::string> RootOnlyReason();

class TestGroup {
 public:
  // A group named <prefix><process id>. Throws when groupadd fails.
  explicit TestGroup(std::string_view prefix);
  ~TestGroup();
  TestGroup(const TestGroup&) = delete;
  TestGroup& operator=(const TestGroup&) = delete;

  const std::string& Name() const { return name_; }
  gid_t Id() const { return id_; }

 private:
  std::string name_;
  gid_t id_ = 0;
};

// A system user without a home or a shell, in a group of the same name.
class TestUser {
 public:
  explicit TestUser(std::string_view prefix);
  ~TestUser();
  TestUser(const TestUser&) = delete;
  TestUser& operator=(const TestUser&) = delete;

  const std::string& Name() const { return group_.Name(); }
  const std::string& GroupName() const { return group_.Name(); }
  uid_t Id() const { return id_; }
  gid_t GroupId() const { return group_.Id(); }

 private:
  TestGroup group_;
  uid_t id_ = 0;
};

// Runs what in a child process with the user's uid and group (and no other
// groups), as that account would: its return value, 0 to 255, is the
// result; -1 when the child could not take the ids. Needs root.
int RunAsUser(const TestUser& user, const std::function<int()>& what);

}  // namespace exam::fixtures
