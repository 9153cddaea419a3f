/*
 * Sets a station's lock codes from the command line. The group, the directory and the present
 * station.conf are all dealt with before the user is asked to type, and the store comes last, so a
 * refusal on the way leaves the old file in place. Each failing step prints its reason and returns
 * its exit status at once. The parser's callback hands that status back through a reference.
 */
#include "admin/lab/codes_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <vector>

#include "admin/core/command_options.h"
#include "admin/core/diagnostics.h"
#include "admin/core/exit_status.h"
#include "admin/core/system_groups.h"
#include "admin/core/translation.h"
#include "admin/lab/codes_setup.h"
#include "admin/lab/file_mode_text.h"
#include "admin/lab/station_conf_access.h"
#include "records/station_settings.h"

namespace exam::admin {

int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& group) {
  // Stays empty when no group is given, which leaves the choice to StationConfAccess.
  std::optional<gid_t> groupId;
  if (group) {
    groupId = GroupIdNamed(*group);
    if (!groupId) {
      PrintError(err, Fill(Tr("no group named {1}"), {*group}));
      return kExitRefused;
    }
  }
  std::string error;
  const auto lab = LabDir::OpenToWrite(dir, error);
  // The labels kept and the access the new file gets come from one read
  // of the file there, never through a link.
  const auto found = lab ? ReadStationConf(*lab, error) : std::nullopt;
  // A directory that did not open and a read that failed both end here, with the reason in error.
  if (!found) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  std::vector<std::string> ownerWarnings;
  const auto access = StationConfAccess(*lab, *found, groupId, ownerWarnings);
  const auto codes = AskLockCodes(input, err);
  // AskLockCodes has already printed why.
  if (!codes) return kExitRefused;
  if (!StoreLockCodes(*lab, *codes, LabelsKept(*found, lab->Shown(kStationSettingsFile)), access,
                      error)) {
    PrintError(err, error);
    return kExitFileFailed;
  }
  const std::filesystem::path file = dir / kStationSettingsFile;
  out << Fill(Tr("The lock codes are stored in {1} (mode {2}, group {3}); the station reads them "
                 "when it starts."),
              {file.string(), FileModeText(access.mode), GroupNameOf(access.group)})
      << "\n";
  // Held back until the store has succeeded; warnings leave the exit status at success.
  for (const auto& warning : ownerWarnings) PrintWarning(err, warning);
  for (const auto& warning : StationConfWarnings(file, access.mode, access.group)) {
    PrintWarning(err, warning);
  }
  return kExitSuccess;
}

void AddCodesSetCommand(CLI::App& codes, int& status) {
  struct Options {
    std::string dir = ".";
    std::string group;
  };
  // The parser writes into these fields after this function has returned, so the callback's copy
  // of the pointer keeps them alive. status is captured by reference and must outlive the parsing.
  auto options = std::make_shared<Options>();
  CLI::App& command = AddCommand(
      codes, "set",
      TrLater("Ask for the three lock codes (each twice, not shown) and write DIR/station.conf; "
              "reads lines from stdin when it is not a terminal"));
  command.add_option("DIR", options->dir, Tr("Station directory"))->capture_default_str();
  CLI::Option* group = command.add_option("--group", options->group,
                                          Tr("Group of station.conf (the kiosk account's)"));
  command.callback([options, group, &status] {
    std::optional<std::string> chosen;
    if (group->count() > 0) chosen = options->group;
    WithSecretInput([&](SecretInput& input) {
      status = RunCodesSet(options->dir, input, std::cout, std::cerr, chosen);
    });
  });
}

}  // namespace exam::admin
