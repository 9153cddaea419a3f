/*
 * Draws a framed window of fixed text, waits for one key and hands it back to the caller. The text
 * sits in tables of screen positions, and one helper writes each table in the colour set just
 * before the call, so every SetColor belongs to the table after it.
 */
#include "app/instructions.h"

#include <span>

#include "base/cp866.h"
#include "ui/color_roles.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

// Top, left, bottom, right. The notice box fills columns 12 to 69, so it fits inside the right
// edge at 71.
constexpr WindowRect kInstructionsWindow{7, 9, 17, 71};

// One line of a screen, written with MoveCursor and WriteLine.
struct ScreenLine {
  int row;
  int column;
  const char* text;  // UTF-8 in the source, CP866 on the screen
};

constexpr ScreenLine kRules[] = {
    {8, 15, "Вы должны ответить на 5 вопросов, по каждому из которых"},
    {9, 12, "предлагается от трех до пяти ответов. Установите курсор на"},
    {10, 12, "выбранный Вами ответ и нажмите <Enter>."},
};

constexpr ScreenLine kNotice[] = {
    {11, 12, "┌────────────────────────────────────────────────────────┐"},
    {12, 12, "│  На принятие решения Вам дается 40 секунд, после чего  │"},
    {13, 12, "│               ответ не засчитывается.                  │"},
    {14, 12, "└────────────────────────────────────────────────────────┘"},
};

constexpr ScreenLine kPrompt = {16, 17, "<   Для начала работы нажмите любую клавишу   >"};

void WriteLines(TextConsole& console, std::span<const ScreenLine> lines) {
  for (const ScreenLine& line : lines) {
    console.MoveCursor(line.row, line.column);
    console.WriteLine(Cp(line.text));
  }
}

}  // namespace

std::string ShowInstructions(TextConsole& console, DrawingSettings& settings) {
  settings.Frame = kWarningColors;
  OpenWindow(console, settings, kInstructionsWindow);

  console.SetColor(PcColor::White, PcColor::Red);
  WriteLines(console, kRules);
  console.SetColor(kWarningColors);
  WriteLines(console, kNotice);
  console.SetColor(PcColor::White, PcColor::Black);
  // A single line goes through the same helper as a span of one element.
  WriteLines(console, std::span(&kPrompt, 1));

  // The key is kept while the window closes, so the caller gets it with the window gone.
  std::string startKey = console.WaitKey();
  CloseWindow(console, settings, kInstructionsWindow);
  return startKey;
}

}  // namespace exam
