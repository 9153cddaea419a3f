/*
 * Builds and shows the test menu. FillTestMenu makes the entry texts; ChooseTest opens the window,
 * draws the box, lets ChooseFromMenu run in it and clears the area afterwards. The colours it sets
 * in the caller's DrawingSettings stay there after it returns.
 */
#include "app/bank_menu.h"

#include <string_view>

#include "base/cp866.h"
#include "ui/frame.h"
#include "ui/menu.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

// The width inside the borders: with the left one in column 19, the right one lands in column 62,
// the window's right edge.
constexpr int kBoxWidth = 42;

std::string Repeated(std::string_view utf8, int times) {
  // Converted once and then repeated; in CP866 a line-drawing character is a single byte.
  const std::string one = Cp(utf8);
  std::string out;
  for (int i = 0; i < times; ++i) out += one;
  return out;
}

void DrawMenuBox(TextConsole& console) {
  console.SetColor(PcColor::White, PcColor::Magenta);
  console.MoveCursor(8, 19);
  console.Write(Cp("┌"));
  console.Write(Repeated("─", kBoxWidth));
  console.WriteLine(Cp("┐"));
  for (int row = 9; row <= 18; ++row) {
    console.MoveCursor(static_cast<float>(row), 19);
    console.Write(Cp("│"));
    console.Write(std::string(kBoxWidth, ' '));
    console.WriteLine(Cp("│"));
  }
  console.MoveCursor(19, 19);
  console.Write(Cp("└"));
  console.Write(Repeated("─", kBoxWidth));
  console.WriteLine(Cp("┘"));
}

}  // namespace

void FillTestMenu(MenuEntries& items, const MenuLabels& labels) {
  for (int entry = 1; entry <= kMenuEntries; ++entry) {
    items[static_cast<std::size_t>(entry)] = MenuEntryText(entry, labels);
  }
}

int ChooseTest(TextConsole& console, DrawingSettings& settings, const MenuEntries& items) {
  settings.Frame = {PcColor::White, PcColor::Magenta};
  OpenWindow(console, settings, 5, 17, 20, 62);
  console.SetColor(PcColor::Yellow, PcColor::Magenta);
  console.MoveCursor(7, 24);
  console.WriteLine(Cp("Выберите номер Теста :"));
  DrawMenuBox(console);
  settings.Item = {PcColor::White, PcColor::Magenta};
  settings.Mark = {PcColor::LightGreen, PcColor::Black};
  // Entries 11 and 12 fall on the bottom borders; being empty they leave
  // them as they are.
  const int testNumber = ChooseFromMenu(console, settings, 9, 20, kMenuEntries, items);
  // Reaches beyond the window, which was opened from 5, 17 to 20, 62, by a row below and by
  // columns on both sides.
  ClearArea(console, settings, 5, 16, 21, 70);
  return testNumber;
}

}  // namespace exam
