// One whole test: five different questions drawn from a bank, each answered
// against the countdown, summed into the mark.
#pragma once

#include <string_view>

#include "console/text_console.h"
#include "exam/answer_chooser.h"
#include "ui/drawing_settings.h"

namespace exam {

// Runs the test of bank fileName and returns the mark (at most 5, no lower
// limit). Does not return when the bank cannot be used.
float RunTest(TextConsole& console, DrawingSettings& settings, AnswerPlaces& places,
              std::string_view fileName);

}  // namespace exam
