/*
 * Reads the screen model and turns it into strings. A row is gathered as CP866 bytes and converted
 * to UTF-8, and the full dump joins the text rows, the colour rows and one cursor line.
 */
#include "console/screen_model.h"

#include "base/cp866.h"

namespace exam {

// Both ends are included and count from 1; from greater than to gives an empty string.
std::string RowBytes(const ScreenModel& screen, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) out.push_back(static_cast<char>(screen.At(row, c).ch));
  return out;
}

std::string RowText(const ScreenModel& screen, int row) {
  return Cp866ToUtf8(RowBytes(screen, row));
}

std::string DumpText(const ScreenModel& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out.append("|").append(RowText(screen, r)).append("|\n");
  return out;
}

std::string DumpColors(const ScreenModel& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string fg;
    std::string bg;
    for (int c = 1; c <= kColumns; ++c) {
      // The mask keeps the index inside the table: colour 12 prints as C.
      fg.push_back(kHex[screen.At(r, c).fg & 15]);
      bg.push_back(kHex[screen.At(r, c).bg & 15]);
    }
    out += "|" + fg + "|" + bg + "|\n";
  }
  return out;
}

std::string DumpScreen(const ScreenModel& screen) {
  return DumpText(screen) + DumpColors(screen) + "cursor " + std::to_string(screen.cursorRow) +
         "," + std::to_string(screen.cursorColumn) +
         (screen.cursorVisible ? " shown\n" : " hidden\n");
}

}  // namespace exam
