#include "admin/lab/kiosk_account.h"

#include <pwd.h>

#include <vector>

namespace exam::admin {
namespace {

constexpr uid_t kFirstKioskUid = 1500;

bool UidTaken(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  return getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr;
}

}  // namespace

KioskAccount KioskAccountNamed(const std::string& name) {
  KioskAccount account{name};
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr) {
    account.uid = found->pw_uid;
    account.exists = true;
    return account;
  }
  account.uid = kFirstKioskUid;
  while (UidTaken(account.uid)) ++account.uid;
  return account;
}

std::string PasswdLine(const KioskAccount& account, gid_t group, const std::filesystem::path& dir,
                       const std::filesystem::path& program) {
  return account.name + ":x:" + std::to_string(account.uid) + ":" + std::to_string(group) +
         ":Exam station:" + dir.string() + ":" + program.string();
}

std::string AutologinLine(const KioskAccount& account) {
  return "ExecStart=-/sbin/agetty --autologin " + account.name + " --noclear %I $TERM";
}

}  // namespace exam::admin
