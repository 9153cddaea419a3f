// Text from a file on its way to a terminal or a spreadsheet: whoever could
// write the file must not be able to move the cursor, retitle the window,
// clear the screen or turn the text around.
#pragma once

#include <string>
#include <string_view>

namespace exam::admin {

// The UTF-8 text with every control character shown instead of obeyed: C0
// codes and DEL as the PC glyphs the station shows for them (the glyphs
// results gives the same bytes of student.rez: ESC as ←, NUL as a space),
// C1 codes, the bidirectional controls (embeddings, overrides, isolates,
// marks) and the line and paragraph separators as <U+202E>, and a byte
// that is not UTF-8 as U+FFFD. Everything else stays as it is.
std::string VisibleText(std::string_view utf8);

// A character as messages name it: "U+2713".
std::string CodePoint(char32_t ch);

}  // namespace exam::admin
