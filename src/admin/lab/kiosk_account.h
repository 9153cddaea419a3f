// The lines a lab administrator adds for a kiosk account: the account in
// /etc/passwd, with the lab directory as its home and the station as its
// shell, and agetty's automatic login.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace exam::admin {

struct KioskAccount {
  std::string name;
  uid_t uid = 0;
  bool exists = false;  // the account is already in the system's database
};

// The account named name: its uid when it exists, otherwise the first free
// uid from 1500 on.
KioskAccount KioskAccountNamed(const std::string& name);

// "name:x:uid:gid:Exam station:dir:program"
std::string PasswdLine(const KioskAccount& account, gid_t group, const std::filesystem::path& dir,
                       const std::filesystem::path& program);

// The ExecStart line of a getty unit that logs the account in by itself.
std::string AutologinLine(const KioskAccount& account);

}  // namespace exam::admin
