/*
 * Copies what a run knows into a seat's state and back, turning CP866 into UTF-8 on the way out
 * and the reverse on return. A state is begun from the run, and a test's progress is put into it
 * separately. Restoring fills the run from the state and works the mark out anew. The file helpers
 * search the tail of a file for given bytes.
 */
#include "app/seat_keeping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/cp866.h"
#include "base/file_bytes.h"

namespace exam {
namespace {

// An append may start this far before the file's end, over a Ctrl-Z.
constexpr long long kAppendSlack = 128;
// Never more of a results file is read to find one record.
constexpr std::size_t kLongestSearch = 16 * 1024 * 1024;

}  // namespace

SeatState SeatStateOf(TextConsole& console, const Seat& seat, const Examination& run,
                      SeatStage stage) {
  SeatState state;
  state.seat = seat.Address();
  state.stage = stage;
  state.changed = LocalSeconds(console.WallClock());
  state.surname = Cp866ToUtf8(run.Surname);
  state.group = Cp866ToUtf8(run.StudyGroup);
  state.test = run.TestNumber;
  state.bank = run.BankFileName;
  state.timePercent = run.TimePercent;
  state.resumed = run.Resumed;
  return state;
}

void PutTestProgress(SeatState& state, const TestProgress& progress) {
  state.drawn = progress.drawn;
  state.answers.clear();
  // The question at progress.position is still open, so position 4 stores answers 1 to 3. A
  // position past the end stops at kTestQuestions.
  for (int position = 1; position < progress.position && position <= kTestQuestions; ++position) {
    const AskedQuestion& asked = progress.asked[position];
    state.answers.push_back(JournalQuestion{asked.number, asked.choice, asked.end, asked.seconds,
                                            static_cast<double>(asked.score)});
  }
  state.secondsLeft = progress.secondsLeft;
}

void RunOfSeatState(const SeatState& state, Examination& run) {
  run.Surname = Utf8ToCp866(state.surname);
  run.StudyGroup = Utf8ToCp866(state.group);
  run.TestNumber = state.test;
  run.BankFileName = state.bank;
  run.TimePercent = state.timePercent;
  run.Resumed = state.resumed;
  int position = 1;
  for (const JournalQuestion& q : state.answers) {
    run.Asked[position++] =
        AskedQuestion{q.number, q.answer, q.end, q.seconds, static_cast<float>(q.score)};
  }
  // The state carries no mark: it is summed from the restored scores and capped at kMarkCap.
  float mark = 0;
  for (int p = 1; p < position; ++p) mark += run.Asked[p].score;
  run.Mark = mark > kMarkCap ? kMarkCap : mark;
}

long long FileSize(std::string_view file) {
  struct stat st {};
  // Any failure of stat gives 0, not only a missing file.
  if (stat(std::string(file).c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_size);
}

bool FileHoldsFrom(std::string_view file, long long from, std::string_view bytes) {
  int fd = -1;
  if (OpenRegularFile(std::string(file), fd) != 0) return false;
  struct stat st {};
  // An offset of 1000 starts the search at 872; one of 100 starts it at 0.
  const long long start = from > kAppendSlack ? from - kAppendSlack : 0;
  bool found = false;
  // A tail longer than kLongestSearch counts as not found, without being read.
  if (fstat(fd, &st) == 0 && st.st_size > start &&
      static_cast<std::size_t>(st.st_size - start) <= kLongestSearch) {
    std::string tail(static_cast<std::size_t>(st.st_size - start), '\0');
    const ssize_t n = pread(fd, tail.data(), tail.size(), static_cast<off_t>(start));
    if (n > 0) {
      // A short read leaves zero bytes at the end, which must not be searched.
      tail.resize(static_cast<std::size_t>(n));
      found = tail.find(bytes) != std::string::npos;
    }
  }
  close(fd);
  return found;
}

std::string StudentLine(const Examination& run) {
  return Cp("Студент: ") + run.Surname + Cp(", группа ") + run.StudyGroup;
}

}  // namespace exam
