#include "app/results_lock_wait.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/cp866.h"
#include "ui/frame.h"
#include "ui/key_wait.h"

namespace exam {
namespace {

constexpr int kNoticeRow = 1;

}  // namespace

ResultsLockWait::Purpose ResultsLockWait::ForRecord() {
  return {Cp("Ожидание записи результата: файл student.rez занят ..."), kGiveUpAfter};
}

ResultsLockWait::Purpose ResultsLockWait::ForJournal() {
  return {Cp("Ожидание записи журнала ответов: файл answers.jsonl занят ..."), kJournalGiveUpAfter};
}

ResultsLockWait::ResultsLockWait(TextConsole& console, Purpose purpose)
    : console_(console), purpose_(std::move(purpose)) {}

ResultsLockWait::~ResultsLockWait() {
  if (!covered_) return;
  const ColorPair current{PcColor{console_.CurrentFg()}, PcColor{console_.CurrentBg()}};
  console_.MoveCursor(kNoticeRow, 1);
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

bool ResultsLockWait::WaitStep() {
  const double now = console_.SteadySeconds();
  if (!startedAt_) startedAt_ = now;
  const double waited = now - *startedAt_;
  if (waited >= purpose_.giveUpAfter) return false;
  if (waited >= kNoticeAfter && !covered_) ShowNotice();
  IgnoreKeysFor(console_, step_);
  step_ = std::min(step_ * 2, kLongestRetryStep);
  return true;
}

void ResultsLockWait::ShowNotice() {
  const ScreenModel& screen = console_.Screen();
  covered_ = Covered{screen.cells[kNoticeRow - 1], screen.cursorRow, screen.cursorColumn,
                     screen.cursorVisible};
  const ColorPair current{PcColor{console_.CurrentFg()}, PcColor{console_.CurrentBg()}};
  // Yellow on red, as the warnings of the results window.
  console_.SetColor(PcColor::Yellow, PcColor::Red);
  console_.MoveCursor(kNoticeRow, 1);
  console_.Write(std::string(kColumns, ' '));
  CenterText(console_, 1, kColumns, kNoticeRow, purpose_.notice);
  console_.SetColor(current);
}

}  // namespace exam
