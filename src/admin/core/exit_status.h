// examctl's exit statuses.
#pragma once

namespace exam::admin {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitRefused = 1;     // the input has errors, or was refused
inline constexpr int kExitFileFailed = 2;  // a file cannot be read or written
inline constexpr int kExitUsage = 64;      // the command line is wrong

}  // namespace exam::admin
