/*
 * Runs `examctl codes set` so that it fails early: the group is looked up and the access for
 * station.conf settled before the codes are asked for, and the file is written last. Each failure
 * has its exit status; warnings after a successful write leave the status at success.
 */
#include "admin/codes_command.h"

#include "admin/exit_status.h"
#include "admin/file_mode_text.h"
#include "admin/lock_codes_setup.h"
#include "admin/station_conf_access.h"
#include "admin/system_groups.h"
#include "admin/translation.h"
#include "records/station_settings.h"

namespace exam::admin {

int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& group) {
  // Stays empty when no group was asked for, which leaves the choice to StationConfAccess.
  std::optional<gid_t> groupId;
  if (group) {
    groupId = GroupIdNamed(*group);
    if (!groupId) {
      err << Tr("examctl: error: ") << Fill(Tr("no group named {1}"), {*group}) << "\n";
      return kExitRefused;
    }
  }
  std::string error;
  const auto access = StationConfAccess(dir, groupId, error);
  if (!access) {
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  const auto codes = AskLockCodes(input, err);
  if (!codes) return kExitRefused;
  // Uses the access settled above, the same mode and group that the messages below report.
  if (!StoreLockCodes(dir, *codes, *access, error)) {
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  const std::filesystem::path file = dir / kStationSettingsFile;
  out << Fill(Tr("The lock codes are stored in {1} (mode {2}, group {3}); the station reads them "
                 "when it starts."),
              {file.string(), FileModeText(access->mode), GroupNameOf(access->group)})
      << "\n";
  for (const auto& warning : StationConfWarnings(file, access->mode, access->group)) {
    err << Tr("examctl: warning: ") << warning << "\n";
  }
  return kExitSuccess;
}

}  // namespace exam::admin
