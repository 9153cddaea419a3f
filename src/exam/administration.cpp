#include "exam/administration.h"

#include <array>
#include <span>
#include <string>

#include "base/cp866.h"
#include "base/number_text.h"
#include "exam/answer_chooser.h"
#include "exam/question_bank.h"
#include "exam/question_draw.h"
#include "exam/question_screen.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

// Blanks columns 1 to 30 of row 1, where the countdown stood.
void ClearCountdown(TextConsole& console) {
  console.SetColor(PcColor::Black, PcColor::Black);
  console.MoveCursor(1, 1);
  console.WriteLine(std::string(30, ' '));
}

void ShowNotCounted(TextConsole& console, DrawingSettings& settings) {
  settings.Frame.bg = PcColor::Red;  // the foreground stays white
  OpenWindow(console, settings, 10, 18, 12, 62);
  CenterText(console, 18, 62, 11, Cp("Ответ НЕ ЗАСЧИТАН!"));
  console.Pause(3);
  // OpenWindow widened the window to column 65; this takes exactly it away.
  CloseWindow(console, settings, 10, 18, 12, 64);
  settings.Frame.bg = PcColor::Blue;
}

}  // namespace

float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName) {
  std::unique_ptr<InputFile> bankFile;
  return RunTest(console, settings, fileName, bankFile);
}

float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName,
              std::unique_ptr<InputFile>& bankFile, AskedQuestions* asked) {
  float mark = 0;
  std::unique_ptr<QuestionBank> bank = LoadQuestionBank(console, settings, fileName);
  std::array<int, kTestQuestions + 1> drawn{};
  std::array<std::string, 11> items;

  CloseWindow(console, settings, kLoadingWindow);
  ShowTestNotice(console);
  UseTestColors(settings);
  console.Randomize(console.SecondsSinceMidnight());

  for (int position = 1; position <= kTestQuestions; ++position) {
    const int r = DrawNewQuestion(console, bank->QuestionCount,
                                  std::span<const int>(drawn).subspan(1, position - 1));
    drawn[position] = r;
    ShowQuestion(console, settings, *bank, position, r);

    items = AnswerItemsOf(*bank, r);
    AnswerEnd end = AnswerEnd::Answer;
    const double offeredAt = console.SteadySeconds();
    const int choice =
        ChooseAnswer(console, settings, kAnswerPlace, kAnswersPerQuestion, items, &end);
    const double seconds = console.SteadySeconds() - offeredAt;
    ClearCountdown(console);
    float score = 0;
    if (choice != 0) {
      // Product and sum are each rounded to single precision, never fused.
      score = bank->AnswerValue[r][choice] * bank->QuestionWeight[r];
      mark += score;
    }
    if (asked != nullptr) (*asked)[position] = {r, choice, end, seconds, score};

    ClearArea(console, settings, 10, 4, 23, 76);
    ClearArea(console, settings, 3, 5, 8, 77);
    if (choice == 0) ShowNotCounted(console, settings);
  }

  if (mark > kMarkCap) mark = kMarkCap;
  SetDefaultColors(settings);
  console.SetColor(PcColor::Black, PcColor::Black);
  console.MoveCursor(25, 1);
  console.Write(std::string(80, ' '));

  bankFile = std::move(bank->file);
  return mark;
}

}  // namespace exam
