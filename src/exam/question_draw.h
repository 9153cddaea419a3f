// The draw of the question numbers of a test.
#pragma once

#include <span>

#include "console/text_console.h"

namespace exam {

// floor((questionCount - 1) * random + 1) in single precision, for random in
// [0, 1): a number from 1 to questionCount - 1. The bank's last question is
// never drawn; stored banks are written with that in mind.
int QuestionNumberFor(float random, int questionCount);

// Draws from the console's generator until the number differs from every
// entry of earlier.
int DrawNewQuestion(TextConsole& console, int questionCount, std::span<const int> earlier);

}  // namespace exam
