#include "admin/codes_command.h"

#include "admin/exit_status.h"
#include "admin/lock_codes_setup.h"
#include "records/station_settings.h"

namespace exam::admin {

int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err) {
  const auto codes = AskLockCodes(input, err);
  if (!codes) return kExitRefused;
  std::string error;
  if (!StoreLockCodes(dir, *codes, error)) {
    err << "examctl: error: " << error << "\n";
    return kExitFileFailed;
  }
  out << "The lock codes are stored in " << (dir / kStationSettingsFile).string()
      << "; the station reads them when it starts.\n";
  return kExitSuccess;
}

}  // namespace exam::admin
