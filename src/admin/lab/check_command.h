// `examctl lab check`: the supervisor's look at a lab before the lesson.
// Everything that would stop a station or lose a record (a missing bank, a
// station.conf the kiosk group cannot read, a student.rez it cannot append
// to, ...) is found before anyone sits down, each as one line
// "DIR/FILE: error|warning|note: what (fix: the command that mends it)".
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

// A day of records, below which the lab's free space is a warning: 500
// stations taking ten tests each, a record of student.rez (62 bytes) and a
// line of answers.jsonl (well under 1 KiB) a test, about 5.3 MiB, rounded
// up.
inline constexpr unsigned long long kDayOfRecordsBytes = 8ULL * 1024 * 1024;

struct LabCheckRequest {
  std::filesystem::path dir = ".";
  std::optional<std::string> account;  // a kiosk account to check, and to check as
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
