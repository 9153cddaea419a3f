/*
 * Draws the fixed parts of a question's screen and prepares its answer lines for the chooser.
 * Frame titles and colours pass through the shared DrawingSettings, so they are set just before
 * each DrawFrame and the last ones stay in force afterwards. ShowQuestion leaves the bar's colours
 * alone, so UseTestColors has to come first.
 */
#include "exam/question_screen.h"

#include "base/cp866.h"
#include "base/number_text.h"
#include "ui/frame.h"

namespace exam {

std::string TimeNoticeText(double seconds) {
  // Adding 0.5 before the cast rounds to the nearest second: 59.5 gives 60, 40 stays 40.
  return Cp(" На ответ на один вопрос дается ") +
         std::to_string(static_cast<long long>(seconds + 0.5)) + Cp(" секунд.");
}

void ShowTestNotice(TextConsole& console, double seconds) {
  console.SetColor(PcColor::LightMagenta, PcColor::Black);
  console.MoveCursor(25, 1);
  console.Write(TimeNoticeText(seconds));
}

void UseTestColors(DrawingSettings& settings) {
  settings.Frame = {PcColor::White, PcColor::Blue};
  settings.Mark = {PcColor::Yellow, PcColor::Cyan};
}

void ShowQuestion(TextConsole& console, DrawingSettings& settings, const QuestionBank& bank,
                  int position, int number) {
  settings.WindowTitle = Cp("╡ ВОПРОС") + NumberText(static_cast<float>(position)) + Cp(" ╞");
  settings.Frame = {PcColor::White, PcColor::Magenta};
  DrawFrame(console, settings, 3, 5, 7, 75);
  for (int l = 1; l <= 3; ++l) {
    CenterText(console, 5, 76, l + 3, bank.QuestionText[number][l]);
  }
  settings.WindowTitle = Cp("╡ ОТВЕТЫ ╞");
  settings.Frame = {PcColor::White, PcColor::Blue};
  DrawFrame(console, settings, 10, 4, 22, 75);
}

std::array<std::string, 11> AnswerItemsOf(const QuestionBank& bank, int number) {
  // Eleven entries make ChooseAnswer's limit (11 - 1) / 2 = 5 answers.
  std::array<std::string, 11> items;
  for (int l = 1; l <= 10; ++l) items[l] = bank.AnswerText[number][l];
  return items;
}

void ShowOfferedQuestion(TextConsole& console, DrawingSettings& settings, const QuestionBank& bank,
                         int position, int number) {
  ShowQuestion(console, settings, bank, position, number);
  DrawAnswerItems(console, settings, kAnswerPlace, kAnswersPerQuestion, 1,
                  AnswerItemsOf(bank, number));
  DrawCountdown(console, static_cast<float>(kQuestionSeconds));
}

}  // namespace exam
