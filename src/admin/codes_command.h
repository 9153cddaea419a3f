// `examctl codes set`: asks for the lock codes and writes station.conf.
#pragma once

#include <filesystem>
#include <ostream>

#include "admin/secret_input.h"

namespace exam::admin {

int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err);

}  // namespace exam::admin
