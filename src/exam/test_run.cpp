/*
 * Runs one test from loading the bank to the capped mark. Each round draws a number not used
 * before, paints the question and answer frames, times ChooseAnswer, scores the choice and clears
 * the area for the next round. Colours and titles travel through the shared DrawingSettings, so
 * what one helper leaves there matters to the next drawing.
 */
#include "exam/test_run.h"

#include <array>
#include <span>
#include <string>

#include "console/cp866.h"
#include "console/number_text.h"
#include "exam/question_bank.h"
#include "exam/question_draw.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

void ShowNotice(TextConsole& console) {
  console.SetColor(13, 0);  // light magenta on black
  console.MoveCursor(25, 1);
  console.Write(Cp(" На ответ на один вопрос дается 40 секунд."));
}

// The question lines go to rows 4 to 6, inside the frame of rows 3 to 7. The answer frame comes
// last, so its white on blue is what this function leaves set for ChooseAnswer.
void ShowQuestion(TextConsole& console, DrawingSettings& settings, const QuestionBank& bank,
                  int position, int number) {
  settings.WindowTitle = Cp("╡ ВОПРОС") + NumberText(static_cast<float>(position)) + Cp(" ╞");
  settings.FrameBg = 5;  // white on magenta
  settings.FrameFg = 15;
  DrawFrame(console, settings, 3, 5, 7, 75);
  for (int l = 1; l <= 3; ++l) {
    CenterText(console, 5, 76, static_cast<float>(l + 3), bank.QuestionText[number][l]);
  }
  settings.WindowTitle = Cp("╡ ОТВЕТЫ ╞");
  settings.FrameBg = 1;  // white on blue
  settings.FrameFg = 15;
  DrawFrame(console, settings, 10, 4, 22, 75);
}

// Blanks columns 1 to 30 of row 1, where the countdown stood.
void ClearCountdown(TextConsole& console) {
  console.SetColor(0, 0);
  console.MoveCursor(1, 1);
  console.WriteLine(std::string(30, ' '));
}

// Sets only the background, relying on the white foreground set by ShowQuestion, and puts blue
// back afterwards.
void ShowNotCounted(TextConsole& console, DrawingSettings& settings) {
  settings.FrameBg = 4;  // white on red
  OpenWindow(console, settings, 10, 18, 12, 62);
  CenterText(console, 18, 62, 11, Cp("Ответ НЕ ЗАСЧИТАН!"));
  console.Pause(3);
  // OpenWindow widened the window to column 65; this takes exactly it away.
  CloseWindow(console, settings, 10, 18, 12, 64);
  settings.FrameBg = 1;
}

}  // namespace

// For callers that need neither the file nor the answers: the local bankFile owns the file object,
// which goes when this returns.
float RunTest(TextConsole& console, DrawingSettings& settings, AnswerPlaces& places,
              std::string_view fileName) {
  std::unique_ptr<InputFile> bankFile;
  return RunTest(console, settings, places, fileName, bankFile);
}

float RunTest(TextConsole& console, DrawingSettings& settings, AnswerPlaces& places,
              std::string_view fileName, std::unique_ptr<InputFile>& bankFile,
              AskedQuestions* asked) {
  float mark = 0;
  std::unique_ptr<QuestionBank> bank = LoadQuestionBank(console, settings, fileName);
  std::array<int, kTestQuestions + 1> drawn{};
  std::array<std::string, 11> items;

  CloseWindow(console, settings, 10, 30, 14, 49);  // the loading window
  ShowNotice(console);
  settings.FrameFg = 15;
  settings.FrameBg = 1;
  settings.MarkFg = 14;  // yellow on cyan
  settings.MarkBg = 3;
  console.Randomize(console.SecondsSinceMidnight());

  for (int position = 1; position <= kTestQuestions; ++position) {
    // The span covers drawn[1] to drawn[position - 1]: empty for position 1, two entries for
    // position 3. A bank of 7 offers the numbers 1 to 6, so five different ones exist and the
    // redrawing can end.
    const int r = DrawNewQuestion(console, bank->QuestionCount,
                                  std::span<const int>(drawn).subspan(1, position - 1));
    drawn[position] = r;
    ShowQuestion(console, settings, *bank, position, r);

    places.AnswerCol[1] = 6;
    for (int l = 1; l <= 10; ++l) items[l] = bank->AnswerText[r][l];
    places.AnswerRow[1] = 12;
    ChoiceEnd end = ChoiceEnd::Enter;
    // Taken after ShowQuestion, so painting the question does not count as answering time.
    const double offeredAt = console.SteadySeconds();
    const int choice = ChooseAnswer(console, settings, places, kAnswersPerQuestion, items, &end);
    const double seconds = console.SteadySeconds() - offeredAt;
    ClearCountdown(console);
    float score = 0;
    if (choice != 0) {
      // Product and sum are each rounded to single precision, never fused.
      score = bank->AnswerValue[r][choice] * bank->QuestionWeight[r];
      mark += score;
    }
    // Scores are kept before the cap is applied, so together they can exceed the returned mark.
    if (asked != nullptr) (*asked)[position] = {r, choice, end, seconds, score};

    ClearArea(console, settings, 10, 4, 23, 76);
    ClearArea(console, settings, 3, 5, 8, 77);
    if (choice == 0) ShowNotCounted(console, settings);
  }

  if (mark > kMarkCap) mark = kMarkCap;
  SetDefaultColors(settings);
  console.SetColor(0, 0);
  console.MoveCursor(25, 1);
  console.Write(std::string(80, ' '));

  // bank is destroyed on return, so the file must be moved out first to stay alive with the
  // caller.
  bankFile = std::move(bank->file);
  return mark;
}

}  // namespace exam
