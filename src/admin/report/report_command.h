// `examctl report`: the results, and with the journal the item analysis,
// as one HTML page.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct ReportRequest {
  std::vector<std::string> results = {"student.rez"};
  std::optional<std::string> roster;  // the class list: adds the gradebook
  std::optional<std::string> journal;
  std::optional<std::string> banks;  // directory; by default the journal's
  std::string output;
};

// The page is in Russian or English after the locale.
int RunReport(const ReportRequest& request, std::ostream& out, std::ostream& err);

// The command and its options; the exit status goes to status.
void AddReportCommand(CLI::App& app, int& status);

}  // namespace exam::admin
