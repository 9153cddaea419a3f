/*
 * Concatenates strings with a separator between them.
 */
#include "admin/core/text_pieces.h"

namespace exam::admin {

std::string Joined(const std::vector<std::string>& texts, std::string_view between) {
  std::string out;
  for (const auto& text : texts) {
    // Looks at out, not the position: {"", "a", ""} gives "a, ".
    if (!out.empty()) out += between;
    out += text;
  }
  return out;
}

}  // namespace exam::admin
