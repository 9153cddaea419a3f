// Permission bits as people write them for chmod: 0640.
#pragma once

#include <sys/types.h>

#include <string>

namespace exam::admin {

std::string FileModeText(mode_t mode);

}  // namespace exam::admin
