// Who may change a file: the station refuses settings that anyone could
// have written, and examctl warns about such banks.
#pragma once

#include <filesystem>

namespace exam {

// Whether users other than the file's owner and group may write it (the
// file a link leads to, for a link). False when it cannot be looked at;
// reading it then reports why.
bool IsWritableByOthers(const std::filesystem::path& path);

}  // namespace exam
