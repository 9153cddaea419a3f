// One whole test: five different questions drawn from a bank, each answered
// against the countdown, summed into the mark.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "base/text_file.h"
#include "console/text_console.h"
#include "exam/answer_chooser.h"
#include "records/test_questions.h"
#include "ui/drawing_settings.h"

namespace exam {

// What happened to the question of one test position.
struct AskedQuestion {
  int number = 0;  // the question's number in the bank
  int choice = 0;  // the answer chosen, 1 to 5, or 0
  AnswerEnd end = AnswerEnd::Answer;
  double seconds = 0;  // steady-clock seconds the answers were offered
  float score = 0;     // value x weight added to the mark
};
using AskedQuestions = std::array<AskedQuestion, kTestQuestions + 1>;  // positions 1 to 5

// Runs the test of bank fileName and returns the mark (at most 5, no lower
// limit). Does not return when the bank cannot be used. The bank file is
// closed on return.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName);

// The same, but the open bank file is handed to bankFile, so that the caller
// can keep it open until the program ends, and what happened at each
// position goes to *asked when given.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName,
              std::unique_ptr<InputFile>& bankFile, AskedQuestions* asked = nullptr);

}  // namespace exam
