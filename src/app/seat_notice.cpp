/*
 * Draws a window whose title, colours and prompt depend on the kind of notice, then runs the
 * console lock over it. The caller's lines fill the rows above the prompt. The window stays up
 * until the lock returns and is then closed.
 */
#include "app/seat_notice.h"

#include "base/cp866.h"
#include "ui/frame.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

constexpr WindowRect kNoticeWindow{8, 9, 16, 71};
constexpr int kFirstLineRow = 10;
constexpr int kPromptRow = 14;

struct NoticeLook {
  std::string_view title;  // UTF-8
  ColorPair frame;
  std::string_view prompt;  // UTF-8
};

NoticeLook LookOf(SeatNotice kind) {
  switch (kind) {
    case SeatNotice::Resume:
      return {"╡ ТЕСТ ПРЕРВАН ╞",
              {PcColor::Yellow, PcColor::Blue},
              "  ПРОДОЛЖЕНИЕ ТЕСТА:  ВВЕДИТЕ КОД РУКОВОДИТЕЛЯ !  "};
    case SeatNotice::Damaged:
      return {"╡ ВНИМАНИЕ ╞",
              {PcColor::LightCyan, PcColor::Red},
              "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !  "};
    case SeatNotice::Busy:
      return {"╡ МЕСТО ЗАНЯТО ╞",
              {PcColor::LightCyan, PcColor::Red},
              "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !  "};
    case SeatNotice::Abandoned:
      return {"╡ ТЕСТ ПРЕРВАН ╞",
              {PcColor::LightCyan, PcColor::Red},
              "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !  "};
  }
  // All four kinds return above; a value outside them gets an empty title and prompt.
  return {};
}

}  // namespace

void ShowSeatNotice(TextConsole& console, DrawingSettings& settings, const LockCodes& codes,
                    SeatNotice kind, const std::vector<std::string>& lines,
                    const LockHistory& history) {
  const NoticeLook look = LookOf(kind);
  // Title and colours reach OpenWindow only through settings, so both are set before it is called.
  settings.WindowTitle = Cp(look.title);
  console.Beep();
  settings.Frame = look.frame;
  OpenWindow(console, settings, kNoticeWindow);
  int row = kFirstLineRow;
  for (const std::string& line : lines) {
    // Rows 10 to 13 take four lines; a fifth would land on the prompt in row 14, so it is left
    // out.
    if (row >= kPromptRow) break;
    console.SetColor(look.frame);
    CenterText(console, kNoticeWindow.left, kNoticeWindow.right + 1, row++, line);
  }
  console.SetColor(PcColor::Blue, PcColor::Green);
  CenterText(console, kNoticeWindow.left, kNoticeWindow.right + 1, kPromptRow, Cp(look.prompt));
  RunConsoleLock(console, codes, history);
  CloseWindow(console, settings, kNoticeWindow);
}

}  // namespace exam
