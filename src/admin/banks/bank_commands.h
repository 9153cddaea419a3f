// `examctl bank build | check | show`, run in-process: arguments in, text
// out, an exit status back.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/sources/source_format.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct BuildRequest {
  std::string source;
  std::string output;
  const SourceFormat* format = nullptr;      // nothing: from the source's name or content
  std::optional<std::uint32_t> shuffleSeed;  // reorder the answers (see answer_order.h)
  bool skipUnfit = false;  // leave out the questions that break the station's limits
  bool quiet = false;      // no last line saying what was written
};

// Diagnostics go to err, and last, unless quiet, a line that says what was
// written ("work9.dan: 9 questions, the station asks 8; 3 warnings") or that
// nothing was. The bank is written only when there is no error.
int RunBankBuild(const BuildRequest& request, std::ostream& err);

// Diagnostics go to out; files that cannot be read are reported on err.
int RunBankCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

enum class ShowFormat { Listing, Gift, MoodleXml };

int RunBankShow(const std::string& file, ShowFormat format, std::ostream& out, std::ostream& err);

// The commands and their options, each beside the routine it runs; the
// exit status of the one run goes to status.
void AddBankBuildCommand(CLI::App& bank, int& status);
void AddBankCheckCommand(CLI::App& bank, int& status);
void AddBankShowCommand(CLI::App& bank, int& status);

}  // namespace exam::admin
