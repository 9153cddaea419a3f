#include "ui/line_editor.h"

#include <utility>

#include "ui/key_wait.h"
#include "ui/row_write.h"

namespace exam {
namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEsc = 27;
constexpr unsigned char kComma = ',';
// Space through ё: printable ASCII, Cyrillic letters, box drawing, shading.
constexpr unsigned char kFirstAccepted = 32;
constexpr unsigned char kLastAccepted = 241;

}  // namespace

std::string EditLine(TextConsole& console, const DrawingSettings& settings, int row, int column,
                     int width, std::string text) {
  console.SetColor(settings.Item);
  const std::string blankField = RepeatChar(' ', width);
  bool blankFirst = true;
  for (;;) {
    // After Backspace the whole field is blanked; after a typed character
    // writing the text again from the first cell is enough.
    if (blankFirst) {
      console.MoveCursor(row, column);
      WriteLineInRow(console, blankField);
    }
    console.MoveCursor(row, column, 1);
    WriteInRow(console, text);

    for (;;) {
      const KeyText key = NextKey(console);
      // An extended key has code 0, the NUL before its scan code.
      const auto code = static_cast<unsigned char>(key[0]);
      if (code == kBackspace) {
        if (text.empty()) continue;
        text.pop_back();
        blankFirst = true;
        break;
      }
      if (code == kEnter) return text;
      // The typed text stays visible in the field; only the result is empty.
      if (code == kEsc) return {};
      if (code == kComma) continue;
      if (std::cmp_greater_equal(text.size(), width)) {
        console.Beep();
        continue;
      }
      if (code >= kFirstAccepted && code <= kLastAccepted) text += key;
      blankFirst = false;
      break;
    }
  }
}

}  // namespace exam
