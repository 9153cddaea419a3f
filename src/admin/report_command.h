// `examctl report`: the results, and with the journal the item analysis,
// as one HTML page.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace exam::admin {

struct ReportRequest {
  std::string results = "student.rez";
  std::optional<std::string> journal;
  std::optional<std::string> banks;  // directory; by default the journal's
  std::string output;
};

// The page is in Russian or English after the locale.
int RunReport(const ReportRequest& request, std::ostream& out, std::ostream& err);

}  // namespace exam::admin
