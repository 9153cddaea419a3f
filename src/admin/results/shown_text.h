// Texts from files written by others, made safe to print on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

// UTF-8 with every control character shown as a glyph: C0 codes and DEL as
// the PC glyphs the results file's own texts get (☺ ♥ ⌂ …), C1 codes,
// invalid bytes and the characters that turn text around (bidi controls)
// as U+FFFD.
std::string ShownText(std::string_view utf8);

}  // namespace exam::admin
