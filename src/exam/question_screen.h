// The screen of one question of a test: the notice on the bottom row, the
// question window titled with its position, the answers window, the answers
// with the bar and the countdown. RunTest and ChooseAnswer draw it piece by
// piece as the test goes; examctl's bank proof draws it whole, with the
// same routines.
#pragma once

#include <array>
#include <span>
#include <string>

#include "console/text_console.h"
#include "exam/answer_chooser.h"
#include "exam/question_bank.h"
#include "ui/drawing_settings.h"

namespace exam {

// Where the answers of every question go.
inline constexpr AnswerPlace kAnswerPlace{.row = 12, .column = 6};

// " На ответ на один вопрос дается 40 секунд." at the start of row 25, with
// the seconds a question is given (more on a seat with a time factor).
void ShowTestNotice(TextConsole& console, double seconds = kQuestionSeconds);

// That notice's text (CP866).
std::string TimeNoticeText(double seconds);

// The colours a test draws in once the bank is loaded: frames white on blue,
// the bar yellow on cyan.
void UseTestColors(DrawingSettings& settings);

// The question window of position (1 to 5) with the three lines of question
// number, and the answers window, still empty.
void ShowQuestion(TextConsole& console, DrawingSettings& settings, const QuestionBank& bank,
                  int position, int number);

// The ten answer lines of question number as ChooseAnswer takes them
// (index 0 unused).
std::array<std::string, 11> AnswerItemsOf(const QuestionBank& bank, int number);

// The screen as the test shows question number at position before the
// first key: ShowQuestion, then the answers with the bar on the first and
// the countdown at the full time, as ChooseAnswer draws them.
void ShowOfferedQuestion(TextConsole& console, DrawingSettings& settings, const QuestionBank& bank,
                         int position, int number);

}  // namespace exam
