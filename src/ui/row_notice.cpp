#include "ui/row_notice.h"

#include <algorithm>

#include "ui/color_roles.h"
#include "ui/frame.h"

namespace exam {

RowNotice::~RowNotice() {
  if (!covered_) return;
  const ColorPair current{PcColor{console_.CurrentFg()}, PcColor{console_.CurrentBg()}};
  console_.MoveCursor(row_, 1);
  for (const Cell& cell : covered_->cells) {
    console_.SetColor(PcColor{cell.fg}, PcColor{cell.bg});
    console_.Write(std::string(1, static_cast<char>(cell.ch)));
  }
  // The cursor goes back too. After the end of a row it cannot be placed,
  // so the last cell of that row is written again to leave it there.
  const int row = covered_->cursorRow;
  const int column = std::min(covered_->cursorColumn, kColumns);
  console_.MoveCursor(row, column, covered_->cursorVisible ? 1 : 0);
  if (covered_->cursorColumn > kColumns) {
    const Cell last = console_.Screen().At(row, kColumns);
    console_.SetColor(PcColor{last.fg}, PcColor{last.bg});
    console_.Write(std::string(1, static_cast<char>(last.ch)));
  }
  console_.SetColor(current);
}

void RowNotice::Show(std::string_view text) {
  if (covered_ && text == shown_) return;
  const ScreenModel& screen = console_.Screen();
  if (!covered_) {
    covered_ = Covered{screen.cells[row_ - 1], screen.cursorRow, screen.cursorColumn,
                       screen.cursorVisible};
  }
  shown_ = text;
  const ColorPair current{PcColor{console_.CurrentFg()}, PcColor{console_.CurrentBg()}};
  console_.SetColor(kWarningColors);
  console_.MoveCursor(row_, 1);
  console_.Write(std::string(kColumns, ' '));
  CenterText(console_, 1, kColumns, row_, text);
  console_.SetColor(current);
}

}  // namespace exam
