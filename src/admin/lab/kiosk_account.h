// The commands a lab administrator runs for a kiosk account: useradd makes
// it a system account in the lab's group, with the lab directory as its
// home (not made: lab init made it) and the station as its shell, and with
// its line in /etc/shadow, without which su and login refuse it; and
// agetty's automatic login.
#pragma once

#include <filesystem>
#include <string>

namespace exam::admin {

// Whether the system's database has an account of that name.
bool AccountExists(const std::string& name);

// "useradd --system --gid GROUP --home-dir DIR --no-create-home --shell
// PROGRAM NAME"
std::string UseraddCommand(const std::string& name, const std::string& group,
                           const std::filesystem::path& dir, const std::filesystem::path& program);

// The same for an account that exists: "usermod --gid GROUP --home DIR
// --shell PROGRAM NAME".
std::string UsermodCommand(const std::string& name, const std::string& group,
                           const std::filesystem::path& dir, const std::filesystem::path& program);

// The ExecStart line of a getty unit that logs the account in by itself.
std::string AutologinLine(const std::string& name);

}  // namespace exam::admin
