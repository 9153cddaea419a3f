// Writing a whole buffer to a descriptor, going on after a signal.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace exam {

// Writes every byte, at offset at (pwrite) or at the file position (write).
// Returns false when the system takes no more; errno then says why.
bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> at = std::nullopt);

}  // namespace exam
