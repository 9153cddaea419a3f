/*
 * Formats the low twelve mode bits as octal: 0100640 gives 0640.
 */
#include "admin/lab/file_mode_text.h"

#include <cstdio>

namespace exam::admin {

std::string FileModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace exam::admin
