/*
 * Paces the retries for a busy file's lock: each step checks the time waited, shows the notice if
 * due, and discards keys while it sleeps.
 */
#include "app/results_lock_wait.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/cp866.h"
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
    : console_(console), purpose_(std::move(purpose)), notice_(console, kNoticeRow) {}

bool ResultsLockWait::WaitStep() {
  const double now = console_.SteadySeconds();
  // The clock starts at the first step, not at construction, so the first call always measures 0
  // seconds.
  if (!startedAt_) startedAt_ = now;
  const double waited = now - *startedAt_;
  if (waited >= purpose_.giveUpAfter) return false;
  if (waited >= kNoticeAfter) notice_.Show(purpose_.notice);
  IgnoreKeysFor(console_, step_);
  // Steps run 1, 2, 4 milliseconds and then stay at 4.
  step_ = std::min(step_ * 2, kLongestRetryStep);
  return true;
}

}  // namespace exam
