// One whole test: five different questions drawn from a bank, each answered
// against the countdown, summed into the mark.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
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
using DrawnQuestions = std::array<int, kTestQuestions + 1>;            // positions 1 to 5

// Where a test stands, as it is told to whoever keeps it (the seat).
struct TestProgress {
  const DrawnQuestions& drawn;  // the five questions
  const AskedQuestions& asked;  // the positions before `position` are finished
  int position = 1;             // the question on the screen; 6 when all are answered
  double secondsLeft = 0;       // its seconds left
};

// How a test runs beyond its bank.
struct TestPlan {
  double secondsPerQuestion = kQuestionSeconds;
  // A test taken up again: the questions drawn before, the positions
  // before resumeAt finished (their answers in *asked), and the question at
  // resumeAt shown again with resumeSeconds. resumeAt 0: a new test.
  DrawnQuestions drawn{};
  int resumeAt = 0;
  double resumeSeconds = 0;
  // Told at the start of each question, after each answer, and when the
  // program is ended during a question (with the seconds it had left);
  // never in between.
  std::function<void(const TestProgress&)> changed;
};

// Runs the test of bank fileName and returns the mark (at most 5, no lower
// limit). Does not return when the bank cannot be used. The bank file is
// closed on return.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName);

// The same, but the open bank file is handed to bankFile, so that the caller
// can keep it open until the program ends, and what happened at each
// position goes to *asked when given.
float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName,
              std::unique_ptr<InputFile>& bankFile, AskedQuestions* asked = nullptr,
              const TestPlan& plan = {});

}  // namespace exam
