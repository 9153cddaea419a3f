#include "app/answer_journal_append.h"

#include <sys/stat.h>

#include <string>

#include "app/without_halting.h"
#include "console/cp866.h"
#include "console/text_file.h"
#include "ui/frame.h"

namespace exam {

JournalWrite AppendAnswerJournal(TextConsole& console, const JournalEntry& entry) {
  const std::string name(kAnswerJournalFile);
  struct stat st {};
  // lstat: a dangling link or a directory of that name is a journal that
  // cannot be written, not a missing one.
  if (lstat(name.c_str(), &st) != 0) return JournalWrite::NoJournal;
  const std::string line = FormatJournalLine(entry);
  const bool written = WithoutHalting(console, [&] {
    auto file = OpenAppendFile(console, kAnswerJournalFile,
                               AppendOptions{.lock = true, .sync = true, .create = false});
    file->FileWrite(line);
    file->CloseFile();
  });
  return written ? JournalWrite::Written : JournalWrite::NotWritten;
}

void ShowJournalNotWritten(TextConsole& console) {
  console.SetColor(PcColor::Yellow, PcColor::Red);  // as the unwritten record's warning
  CenterText(console, 1, 80, 25, Cp("Журнал ответов НЕ ЗАПИСАН (answers.jsonl)!"));
}

}  // namespace exam
