#include "exam/answer_chooser.h"

#include <algorithm>
#include <cmath>

#include "base/cp866.h"
#include "base/number_text.h"
#include "base/round_half_even.h"
#include "console/key.h"

namespace exam {
namespace {

constexpr ColorPair kCountdownColors{PcColor::LightRed, PcColor::Black};

// The steady moment at which the number shown next changes or the time runs
// out, whichever comes first. Seconds are shown rounded to nearest, halves
// to even: an even s stays up to remaining = s - 0.5 inclusive, an odd one
// only until then. Waking at the boundary itself is early at worst; the
// next pass then sees the change an instant later.
double NextChange(double start, double limit, float shown) {
  const double boundary = std::max(static_cast<double>(shown) - 0.5, 0.0);
  return start + (limit - boundary);
}

}  // namespace

void DrawAnswerItems(TextConsole& console, const DrawingSettings& settings, AnswerPlace place,
                     int n, int selection, std::span<const std::string> items) {
  for (int k = 1; k <= n; ++k) {
    console.SetColor(k == selection ? settings.Mark : settings.Item);
    const auto i = static_cast<std::size_t>(k);
    console.MoveCursor(place.row + 2 * k - 2, place.column, 0);
    console.WriteLine(items[2 * i - 1]);
    console.MoveCursor(place.row + 2 * k - 1, place.column, 0);
    console.WriteLine(items[2 * i]);
  }
}

void DrawCountdown(TextConsole& console, float shown) {
  console.MoveCursor(1, 1);
  console.SetColor(kCountdownColors);
  console.WriteLine(Cp("Осталось") + NumberText(shown) + Cp(" секунд ... "));
}

int ChooseAnswer(TextConsole& console, const DrawingSettings& settings, AnswerPlace place,
                 int count, std::span<const std::string> items, AnswerEnd* end, double seconds) {
  AnswerEnd ignored = AnswerEnd::Answer;
  AnswerEnd& how = end != nullptr ? *end : ignored;
  // The countdown runs on the steady clock: a question open across midnight
  // (or across a change of the system clock) still ends after 40 seconds.
  const double start = console.SteadySeconds();
  // Never more items than the lines handed in hold.
  const int n = std::min(count, static_cast<int>(items.empty() ? 0 : (items.size() - 1) / 2));

  int selection = 1;
  while (true) {
    DrawAnswerItems(console, settings, place, n, selection, items);

    KeyText key;
    float remaining = 0;
    while (true) {
      remaining = static_cast<float>(seconds - (console.SteadySeconds() - start));
      const float shown = RoundHalfEven(remaining);
      DrawCountdown(console, shown);
      if (key.empty()) key = console.PollKey();
      if (!key.empty() || remaining <= 0) break;
      console.AwaitKey(NextChange(start, seconds, shown));
    }
    // A key read in the pass that found the time gone is dropped.
    if (remaining <= 0) {
      how = AnswerEnd::Timeout;
      return 0;
    }

    if (key == kEnterText) {
      how = AnswerEnd::Answer;
      return selection;
    }
    if (key == kEscText) {
      how = AnswerEnd::Esc;
      return 0;
    }
    if (key == kDownText) selection += 1;
    if (key == kUpText) selection -= 1;
    if (selection > n) selection = 1;
    if (selection < 1) selection = n;
  }
}

}  // namespace exam
