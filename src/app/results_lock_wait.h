// The wait for the results file while another process holds its lock. The
// record matters more than speed, so the station waits; but it says so after
// a moment, so that a screen standing still is explained, and it gives up
// after a limit, so that a stale lock on a network share cannot hold the
// station for ever (the mark is then shown as not recorded). The answer
// journal's lock is waited for the same way.
#pragma once

#include <optional>
#include <string>

#include "console/text_console.h"
#include "ui/row_notice.h"

namespace exam {

class ResultsLockWait {
 public:
  // Seconds of waiting before the line is shown, and before giving up.
  static constexpr double kNoticeAfter = 2;
  static constexpr double kGiveUpAfter = 120;
  // Seconds of each step, between two waits for the lock in the kernel
  // (which take it the moment it is free): only long enough to throw away
  // the keys typed meanwhile and to see a signal.
  static constexpr double kFirstRetryStep = 0.001;
  static constexpr double kLongestRetryStep = 0.004;

  // What a wait is for: the line it shows (CP866) and when it gives up.
  struct Purpose {
    std::string notice;
    double giveUpAfter = kGiveUpAfter;
  };
  // The wait for the record's lock.
  static Purpose ForRecord();
  // The wait for the answer journal's lock: the record is already written,
  // so the student is held for a shorter time.
  static Purpose ForJournal();
  static constexpr double kJournalGiveUpAfter = 15;

  // The row the line covers is put back when the wait is over.
  explicit ResultsLockWait(TextConsole& console, Purpose purpose = ForRecord());
  ResultsLockWait(const ResultsLockWait&) = delete;
  ResultsLockWait& operator=(const ResultsLockWait&) = delete;

  // Waits one step before the next try; false, without waiting, once the
  // wait has lasted kGiveUpAfter. Keys typed meanwhile are thrown away. A
  // signal that ends the station (SIGTERM, SIGHUP) ends the wait as well.
  bool WaitStep();

 private:
  TextConsole& console_;
  Purpose purpose_;
  std::optional<double> startedAt_;
  double step_ = kFirstRetryStep;
  RowNotice notice_;  // on the top row
};

}  // namespace exam
