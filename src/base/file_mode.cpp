/*
 * Tests the write bit for others in the mode stat reports.
 */
#include "base/file_mode.h"

#include <sys/stat.h>

namespace exam {

bool IsWritableByOthers(const std::filesystem::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWOTH) != 0;
}

}  // namespace exam
