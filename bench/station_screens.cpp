/*
 * Recognises the station's screens by fixed text, background colours and cursor position at fixed
 * cells, with rows and columns counted from 1. The functions only read the session, so they can
 * serve as wait conditions and be called repeatedly while a screen is being drawn. Several test a
 * colour besides the text, so that a half-drawn screen is not accepted.
 */
#include "station_screens.h"

namespace exam::bench {

namespace {

// Colours of the menu and of the answer list: the bar and the others.
constexpr int kMenuBarBg = 0;
constexpr int kMenuItemBg = 5;
constexpr int kMenuTop = 9;
constexpr int kMenuColumn = 20;
constexpr int kLabelledEntries = 8;
constexpr int kAnswerBarBg = 3;
constexpr int kAnswerItemBg = 1;
constexpr int kAnswerColumn = 6;

}  // namespace

bool StationMenuBarOn(const e2e::PtySession& s, int selection) {
  // Entries 9 to 12 are not covered by the colour loop, so only the cursor tells them apart: entry
  // 10 needs row 9 + 10 - 1 = 18 and all eight labelled rows in the plain colour.
  if (s.CursorRow() != kMenuTop + selection - 1 || s.CursorColumn() != kMenuColumn) return false;
  for (int k = 1; k <= kLabelledEntries; ++k) {
    const int expected = k == selection ? kMenuBarBg : kMenuItemBg;
    if (s.BgAt(kMenuTop + k - 1, kMenuColumn) != expected) return false;
  }
  return true;
}

bool StationMenuShown(const e2e::PtySession& s) {
  return s.TextAt(7, 24, "Выберите номер Теста :") && s.TextAt(16, 28, "Тест к главе 12") &&
         s.TextAt(19, 19, "└") && StationMenuBarOn(s, 1);
}

bool StationSurnamePrompt(const e2e::PtySession& s) {
  // Columns 41 and 60 are the two ends of the coloured field, so it must be drawn across.
  return s.TextAt(9, 19, "Укажите свою фамилию:") && s.BgAt(9, 41) == 1 && s.BgAt(9, 60) == 1;
}

bool StationGroupPrompt(const e2e::PtySession& s) {
  return s.TextAt(14, 17, "Укажите свою учебную группу") && s.BgAt(14, 55) == 1 &&
         s.BgAt(14, 62) == 1;
}

bool StationInstructions(const e2e::PtySession& s) {
  return s.TextAt(16, 17, "<   Для начала работы нажмите любую клавишу   >");
}

bool StationAnswerBarOn(const e2e::PtySession& s, int item) {
  for (int k = 1; k <= kAnswers; ++k) {
    const int expected = k == item ? kAnswerBarBg : kAnswerItemBg;
    // Each answer takes two rows: item 1 has rows 12 and 13, item 2 rows 14 and 15.
    if (s.BgAt(10 + 2 * k, kAnswerColumn) != expected) return false;
    if (s.BgAt(11 + 2 * k, kAnswerColumn) != expected) return false;
  }
  return true;
}

bool StationQuestionShown(const e2e::PtySession& s, int position) {
  return s.RowText(3).find("ВОПРОС " + std::to_string(position)) != std::string::npos &&
         s.TextAt(1, 1, "Осталось") && StationAnswerBarOn(s, 1);
}

bool StationLocked(const e2e::PtySession& s) {
  return s.TextAt(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !") &&
         s.TextAt(11, 25, "Ваша оценка - ");
}

bool StationFarewell(const e2e::PtySession& s) { return s.TextAt(1, 1, "Желаю Вам Счастья !"); }

// Empty when no timer is shown, so two such readings compare equal.
std::string CountdownText(const e2e::PtySession& s) {
  return s.TextAt(1, 1, "Осталось") ? s.Text(1, 1, 30) : std::string();
}

}  // namespace exam::bench
