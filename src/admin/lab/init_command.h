// `examctl lab init`: a lab's shared directory that works on the first try.
// It holds the banks, an empty student.rez the kiosk account's group can
// append to and station.conf that group can read; the directory, the banks
// and station.conf are not writable by that group, so a student can replace
// neither the questions nor the codes.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/lab/secret_input.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct LabInitRequest {
  std::filesystem::path dir;
  std::optional<std::string> group;            // nothing: the directory's group
  std::optional<std::filesystem::path> banks;  // nothing: the installed demo banks
  bool defaultCodes = false;                   // no station.conf: the built-in codes
  bool force = false;                          // set up a directory that has a station's files
};

// Codes are asked for on input as `codes set` asks; what was done, the
// kiosk account's useradd line and its automatic login go to out.
int RunLabInit(const LabInitRequest& request, SecretInput& input, std::ostream& out,
               std::ostream& err);

// The command and its options, under lab; the exit status goes to status.
void AddLabInitCommand(CLI::App& lab, int& status);

}  // namespace exam::admin
