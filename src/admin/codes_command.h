// `examctl codes set`: asks for the lock codes and writes station.conf.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/secret_input.h"

namespace exam::admin {

// group: the group station.conf is to have, by name or number; otherwise
// that of the file it replaces, or of the directory.
int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& group = std::nullopt);

}  // namespace exam::admin
