#include "exam/answer_chooser.h"

#include <algorithm>
#include <cmath>

#include "console/cp866.h"
#include "console/key.h"
#include "console/number_text.h"

namespace exam {
namespace {

constexpr double kTimeLimit = 40;   // seconds for one question
constexpr float kCountdownFg = 12;  // light red on black
constexpr float kCountdownBg = 0;

void DrawItems(TextConsole& console, const DrawingSettings& settings, const AnswerPlaces& places,
               float n, float selection, std::span<const std::string> items) {
  for (float k = 1; k <= n; k += 1) {
    if (k == selection) {
      console.SetColor(settings.MarkFg, settings.MarkBg);
    } else {
      console.SetColor(settings.ItemFg, settings.ItemBg);
    }
    const auto i = static_cast<std::size_t>(k);
    console.MoveCursor(places.AnswerRow[i] + 2 * k - 2, places.AnswerCol[i], 0);
    console.WriteLine(items[2 * i - 1]);
    console.MoveCursor(places.AnswerRow[i] + 2 * k - 1, places.AnswerCol[i], 0);
    console.WriteLine(items[2 * i]);
  }
}

void DrawCountdown(TextConsole& console, float shown) {
  console.MoveCursor(1, 1);
  console.SetColor(kCountdownFg, kCountdownBg);
  console.WriteLine(Cp("Осталось") + NumberText(shown) + Cp(" секунд ... "));
}

// The steady moment at which the number shown next changes or the time runs
// out, whichever comes first. Seconds are shown rounded to nearest, halves
// to even: an even s stays up to remaining = s - 0.5 inclusive, an odd one
// only until then. Waking at the boundary itself is early at worst; the
// next pass then sees the change an instant later.
double NextChange(double start, float shown) {
  const double boundary = std::max(static_cast<double>(shown) - 0.5, 0.0);
  return start + (kTimeLimit - boundary);
}

}  // namespace

int ChooseAnswer(TextConsole& console, const DrawingSettings& settings, AnswerPlaces& places,
                 float count, std::span<const std::string> items, ChoiceEnd* end) {
  ChoiceEnd ignored = ChoiceEnd::Enter;
  ChoiceEnd& how = end != nullptr ? *end : ignored;
  // The countdown runs on the steady clock: a question open across midnight
  // (or across a change of the system clock) still ends after 40 seconds.
  const double start = console.SteadySeconds();
  // Never more items than the places and the lines handed in can hold.
  const float n = std::min({count, static_cast<float>(places.AnswerRow.size() - 1),
                            static_cast<float>(items.empty() ? 0 : (items.size() - 1) / 2)});

  for (std::size_t k = 2; k <= static_cast<std::size_t>(std::max(n, 0.0f)); ++k) {
    places.AnswerCol[k] = places.AnswerCol[1];
    places.AnswerRow[k] = places.AnswerRow[1];
  }

  float selection = 1;
  while (true) {
    DrawItems(console, settings, places, n, selection, items);

    KeyText key;
    float remaining = 0;
    while (true) {
      remaining = static_cast<float>(kTimeLimit - (console.SteadySeconds() - start));
      const float shown = std::nearbyint(remaining);
      DrawCountdown(console, shown);
      if (key.empty()) key = console.PollKey();
      if (!key.empty() || remaining <= 0) break;
      console.AwaitKey(NextChange(start, shown));
    }
    // A key read in the pass that found the time gone is dropped.
    if (remaining <= 0) {
      how = ChoiceEnd::TimeOut;
      return 0;
    }

    if (key == kEnterText) {
      how = ChoiceEnd::Enter;
      return static_cast<int>(selection);
    }
    if (key == kEscText) {
      how = ChoiceEnd::Esc;
      return 0;
    }
    if (key == kDownText) selection += 1;
    if (key == kUpText) selection -= 1;
    if (selection > n) selection = 1;
    if (selection < 1) selection = n;
  }
}

}  // namespace exam
