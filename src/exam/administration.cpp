#include "exam/administration.h"

#include <algorithm>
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
  // Owned here, so the bank file is closed when this call returns.
  std::unique_ptr<InputFile> bankFile;
  return RunTest(console, settings, fileName, bankFile);
}

float RunTest(TextConsole& console, DrawingSettings& settings, std::string_view fileName,
              std::unique_ptr<InputFile>& bankFile, AskedQuestions* askedOut,
              const TestPlan& plan) {
  float mark = 0;
  std::unique_ptr<QuestionBank> bank = LoadQuestionBank(console, settings, fileName);
  DrawnQuestions drawn{};
  AskedQuestions kept{};
  AskedQuestions& asked = askedOut != nullptr ? *askedOut : kept;
  std::array<std::string, 11> items;

  CloseWindow(console, settings, kLoadingWindow);
  ShowTestNotice(console, plan.secondsPerQuestion);
  UseTestColors(settings);
  console.Randomize(console.SecondsSinceMidnight());

  int first = 1;
  if (plan.resumeAt > 0) {
    drawn = plan.drawn;
    first = plan.resumeAt;
    // The scores kept are added again in their order, as they were.
    for (int position = 1; position < first; ++position) mark += asked[position].score;
  } else {
    // Nothing else draws random numbers during the test: the five drawn at
    // the start are the five drawn one before each question.
    for (int position = 1; position <= kTestQuestions; ++position) {
      drawn[position] = DrawNewQuestion(console, bank->QuestionCount,
                                        std::span<const int>(drawn).subspan(1, position - 1));
    }
  }
  const auto tell = [&](int position, double secondsLeft) {
    if (plan.changed) plan.changed(TestProgress{drawn, asked, position, secondsLeft});
  };

  for (int position = first; position <= kTestQuestions; ++position) {
    const int r = drawn[position];
    ShowQuestion(console, settings, *bank, position, r);

    items = AnswerItemsOf(*bank, r);
    AnswerEnd end = AnswerEnd::Answer;
    const double seconds = position == plan.resumeAt && plan.resumeAt > 0 ? plan.resumeSeconds
                                                                          : plan.secondsPerQuestion;
    // Later questions were told by the answer before them.
    if (position == first) tell(position, seconds);
    const double offeredAt = console.SteadySeconds();
    int choice = 0;
    try {
      choice =
          ChooseAnswer(console, settings, kAnswerPlace, kAnswersPerQuestion, items, &end, seconds);
    } catch (...) {
      // Ended from outside (a hang-up): the seconds it had left are kept.
      tell(position, std::max(seconds - (console.SteadySeconds() - offeredAt), 0.0));
      throw;
    }
    const double spent = console.SteadySeconds() - offeredAt;
    ClearCountdown(console);
    float score = 0;
    if (choice != 0) {
      // Product and sum are each rounded to single precision, never fused.
      score = bank->AnswerValue[r][choice] * bank->QuestionWeight[r];
      mark += score;
    }
    // A question taken up again counts the seconds it had before, too.
    const double before = position == plan.resumeAt && plan.resumeAt > 0
                              ? std::max(plan.secondsPerQuestion - plan.resumeSeconds, 0.0)
                              : 0.0;
    asked[position] = {r, choice, end, before + spent, score};
    tell(position + 1, plan.secondsPerQuestion);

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
