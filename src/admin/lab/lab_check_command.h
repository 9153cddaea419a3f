// `examctl lab check`: the supervisor's look at a lab before the lesson.
// Everything that would stop a station or lose a record (a missing bank, a
// station.conf the kiosk group cannot read, a student.rez it cannot append
// to, ...) is found before anyone sits down, each as one line
// "DIR/FILE: error|warning|note: what (fix: the command that mends it)".
// The lab's own files are looked at in lab_check_files, the kiosk account
// in lab_check_account.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/lab/lab_check_account.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct LabCheckRequest {
  std::filesystem::path dir = ".";
  std::optional<std::string> account;  // a kiosk account to check, and to check as
  AccountCheckSources accountSources = {};
};

// Prints the findings on out, then a line that sums them up. Returns 0
// when nothing would stop a station or lose a record (warnings and notes
// allowed), 1 when something would, 2 when the directory cannot be read
// (the reason on err). The lab's group, the kiosk accounts', is the
// directory's.
int RunLabCheck(const LabCheckRequest& request, std::ostream& out, std::ostream& err);

// The command and its options, under lab; the exit status goes to status.
void AddLabCheckCommand(CLI::App& lab, int& status);

}  // namespace exam::admin
