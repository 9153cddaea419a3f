// The timed answer chooser: two-line items, a highlight bar and a 40-second
// countdown on row 1.
#pragma once

#include <span>
#include <string>

#include "console/text_console.h"
#include "records/test_questions.h"
#include "ui/drawing_settings.h"

namespace exam {

// Where the first line of the first item goes; each item takes two rows
// below the one before.
struct AnswerPlace {
  int row = 0;
  int column = 0;
};

// The items' lines from place, the one numbered selection (1 to n) in the
// bar's colours (Mark), the others in Item's.
void DrawAnswerItems(TextConsole& console, const DrawingSettings& settings, AnswerPlace place,
                     int n, int selection, std::span<const std::string> items);

// "Осталось NN секунд ... " on row 1, light red on black.
void DrawCountdown(TextConsole& console, float shown);

// Returns the chosen item (1..count) on Enter, 0 on Esc or when the time
// runs out; how it ended goes to *end when given. items holds lines
// 1..2*count (index 0 unused). The countdown runs from seconds.
int ChooseAnswer(TextConsole& console, const DrawingSettings& settings, AnswerPlace place,
                 int count, std::span<const std::string> items, AnswerEnd* end = nullptr,
                 double seconds = kQuestionSeconds);

}  // namespace exam
