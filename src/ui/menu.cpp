#include "ui/menu.h"

#include "ui/key_wait.h"
#include "ui/row_write.h"

namespace exam {
namespace {

// Entry k, or nothing for an index the array does not hold.
std::string_view EntryText(std::span<const std::string> entries, int k) {
  const auto index = static_cast<std::size_t>(k);
  return index < entries.size() ? std::string_view(entries[index]) : std::string_view();
}

}  // namespace

int ChooseFromMenu(TextConsole& console, const DrawingSettings& settings, int top, int column,
                   int count, std::span<const std::string> entries) {
  int selection = 1;
  for (;;) {
    // Every entry is written again after every key, so the bar never lags.
    // An entry is written as stored: the bar is as wide as its text, and an
    // empty entry shows no bar at all.
    const int n = count;
    for (int k = 1; k <= n; ++k) {
      if (k == selection) {
        console.SetColor(settings.Mark);
      } else {
        console.SetColor(settings.Item);
      }
      console.MoveCursor(top + k - 1, column);
      WriteLineInRow(console, EntryText(entries, k));
    }
    console.SetColor(settings.Item);
    console.MoveCursor(top + selection - 1, column, 1);

    const KeyText key = NextKey(console);
    if (key == kUpText) {
      selection -= 1;
    } else if (key == kDownText) {
      selection += 1;
    } else if (key == kEnterText) {
      return selection;
    } else if (key == kEscText) {
      return 0;
    }
    if (selection > n) selection = 1;
    if (selection < 1) selection = n;
  }
}

}  // namespace exam
