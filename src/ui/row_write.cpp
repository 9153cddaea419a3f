#include "ui/row_write.h"

#include <algorithm>

namespace exam {

void WriteInRow(TextConsole& console, std::string_view text) {
  // The cursor column runs 1 to 81; 81 stands after the end of the row.
  const int room = std::max(0, kColumns + 1 - console.Screen().cursorColumn);
  console.Write(text.substr(0, static_cast<std::size_t>(room)));
}

void WriteLineInRow(TextConsole& console, std::string_view text) {
  WriteInRow(console, text);
  console.WriteLine("");
}

std::string RepeatChar(char ch, int count) {
  return std::string(static_cast<std::size_t>(std::max(0, count)), ch);
}

}  // namespace exam
