/*
 * Adds one line to the answer journal and reports how that went. AppendAnswerJournal first asks
 * AnswerJournalExists, then opens, writes and closes the file inside WithoutHalting, so that a
 * failure ends the write and not the station. ShowJournalWarning takes the resulting JournalWrite
 * and draws only for a failed or unconfirmed line.
 */
#include "app/answer_journal_append.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "app/results_lock_wait.h"
#include "app/without_halting.h"
#include "base/cp866.h"
#include "base/text_file.h"
#include "ui/color_roles.h"
#include "ui/frame.h"

namespace exam {

bool AnswerJournalExists() {
  const std::string name(kAnswerJournalFile);
  // errno is read only after lstat has failed; a failure other than ENOENT, such as EACCES, counts
  // as a journal.
  struct stat st {};
  // lstat: a dangling link or a directory of that name is a journal that
  // cannot be written, not a missing one.
  return lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

JournalWrite AppendAnswerJournal(TextConsole& console, const JournalEntry& entry,
                                 const FileCalls& calls) {
  if (!AnswerJournalExists()) return JournalWrite::NoJournal;
  const std::string line = FormatJournalLine(entry);
  ResultsLockWait wait(console, ResultsLockWait::ForJournal());
  // Stands unless the lambda gets past CloseFile, so a failure to open, lock or write is reported
  // as NotWritten.
  JournalWrite outcome = JournalWrite::NotWritten;
  WithoutHalting(console, [&] {
    // create is off, so a journal removed since the check above is not made anew.
    auto file = OpenAppendFile(console, kAnswerJournalFile,
                               AppendOptions{.lock = true,
                                             .sync = true,
                                             .waitForLock = [&wait] { return wait.WaitStep(); },
                                             .calls = &calls,
                                             .create = false});
    file->FileWrite(line);
    outcome = file->CloseFile() == CloseOutcome::Unconfirmed ? JournalWrite::Unconfirmed
                                                             : JournalWrite::Written;
  });
  return outcome;
}

void ShowJournalWarning(TextConsole& console, JournalWrite outcome) {
  std::string warning;
  if (outcome == JournalWrite::NotWritten) {
    warning = Cp("Журнал ответов НЕ ЗАПИСАН (answers.jsonl)!");
  } else if (outcome == JournalWrite::Unconfirmed) {
    warning = Cp("Журнал ответов записан, но не подтвержден диском!");
  } else {
    return;
  }
  console.SetColor(kWarningColors);
  CenterText(console, 1, 80, 25, warning);
}

}  // namespace exam
