// The test menu: twelve entries, the labels of the first eight, and the bank
// file of each entry.
#pragma once

#include <array>
#include <string>

#include "console/text_console.h"
#include "records/menu_labels.h"
#include "ui/drawing_settings.h"

namespace exam {

inline constexpr int kMenuEntries = kMenuEntryCount;

// Entries 1 to 12 (index 0 unused), CP866.
using MenuEntries = std::array<std::string, kMenuEntries + 1>;

// Entries 1 to 8 take the test labels; 9 to 12 the labels station.conf
// gives them, and stay empty without.
void FillTestMenu(MenuEntries& items, const MenuLabels& labels);

// Shows the menu window and returns the entry chosen, 1 to 12, or 0 after
// Esc; the window is cleared again either way.
int ChooseTest(TextConsole& console, DrawingSettings& settings, const MenuEntries& items);

}  // namespace exam
