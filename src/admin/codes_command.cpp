#include "admin/codes_command.h"

#include "admin/exit_status.h"
#include "admin/lock_codes_setup.h"
#include "admin/translation.h"
#include "records/station_settings.h"

namespace exam::admin {

int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err) {
  const auto codes = AskLockCodes(input, err);
  if (!codes) return kExitRefused;
  std::string error;
  if (!StoreLockCodes(dir, *codes, error)) {
    err << Tr("examctl: error: ") << error << "\n";
    return kExitFileFailed;
  }
  out << Fill(Tr("The lock codes are stored in {1}; the station reads them when it starts."),
              {(dir / kStationSettingsFile).string()})
      << "\n";
  return kExitSuccess;
}

}  // namespace exam::admin
