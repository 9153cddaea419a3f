// `examctl codes set`: asks for the lock codes and writes station.conf.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/lab/secret_input.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

// group: the group station.conf is to have, by name or number; otherwise
// that of the file it replaces, or of the directory.
int RunCodesSet(const std::filesystem::path& dir, SecretInput& input, std::ostream& out,
                std::ostream& err, const std::optional<std::string>& group = std::nullopt);

// The command and its options, under codes; the exit status goes to status.
void AddCodesSetCommand(CLI::App& codes, int& status);

}  // namespace exam::admin
