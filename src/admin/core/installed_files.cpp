/*
 * Derives installed paths from the directory of the running executable, with fixed fallbacks.
 */
#include "admin/core/installed_files.h"

#include <unistd.h>

#ifndef EXAMCTL_BANKS_DIR
// Must be relative: appending an absolute path with operator/ would discard the prefix.
#define EXAMCTL_BANKS_DIR "share/exam-station/banks"
#endif
#ifndef EXAMCTL_LOCALE_DIR
#define EXAMCTL_LOCALE_DIR "share/locale"
#endif

namespace exam::admin {
namespace {

std::filesystem::path OwnDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path("/usr/bin") : self.parent_path();
}

}  // namespace

std::filesystem::path InstalledBanksDir() {
  // For /opt/x/bin/examctl the default gives /opt/x/share/exam-station/banks.
  return OwnDirectory().parent_path() / EXAMCTL_BANKS_DIR;
}

std::filesystem::path MessageCatalogueDir() {
  const auto own = OwnDirectory();
  const auto beside = own / "locale";
  std::error_code ignored;
  // The Russian catalogue is the probe; an error in looking counts as absent instead of throwing.
  if (std::filesystem::exists(beside / "ru" / "LC_MESSAGES" / "examctl.mo", ignored)) return beside;
  return own.parent_path() / EXAMCTL_LOCALE_DIR;
}

std::filesystem::path StationProgramPath() {
  const auto beside = OwnDirectory() / "exam-station";
  if (access(beside.c_str(), X_OK) == 0) return beside;
  return "/usr/bin/exam-station";
}

}  // namespace exam::admin
