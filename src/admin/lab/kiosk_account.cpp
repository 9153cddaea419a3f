/*
 * Asks the system's database for an account by name, and builds as plain text the commands that
 * make or change a kiosk account and the getty line that logs it in; nothing here runs them.
 */
#include "admin/lab/kiosk_account.h"

#include <pwd.h>

#include <vector>

namespace exam::admin {

bool AccountExists(const std::string& name) {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwnam_r returns 0 for an unknown name too and only leaves found null, so both are asked.
  return getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
         found != nullptr;
}

std::string UseraddCommand(const std::string& name, const std::string& group,
                           const std::filesystem::path& dir, const std::filesystem::path& program) {
  return "useradd --system --gid " + group + " --home-dir " + dir.string() +
         " --no-create-home --shell " + program.string() + " " + name;
}

std::string UsermodCommand(const std::string& name, const std::string& group,
                           const std::filesystem::path& dir, const std::filesystem::path& program) {
  return "usermod --gid " + group + " --home " + dir.string() + " --shell " + program.string() +
         " " + name;
}

std::string AutologinLine(const std::string& name) {
  return "ExecStart=-/sbin/agetty --autologin " + name + " --noclear %I $TERM";
}

}  // namespace exam::admin
