/*
 * Puts a crowd of terminal sessions through the same scripted test at once, then audits what they
 * left on disk. RunLab starts the stations one by one, gives each a thread running TakeTest, and
 * reads the students' results only after joining the threads, so those results need no lock. Gate
 * objects line the threads up before each burst and before the codes are typed. LabSurname,
 * LabAnswer and ExpectedMark depend on nothing but their arguments and constants, which lets
 * CheckRecords and CheckJournal work out what a line should hold without being told what was
 * typed.
 */
#include "lab.h"

#include <algorithm>
#include <condition_variable>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "base/cp866.h"
#include "bench_bank.h"
#include "cpu_affinity.h"
#include "probes.h"
#include "proc_sample.h"
#include "pty_session.h"
#include "records/answer_journal.h"
#include "records/file_digest.h"
#include "single_runs.h"
#include "station_screens.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::PtyKey;
using e2e::PtySession;
using fixtures::ReadFileBytes;
using fixtures::TempDir;

constexpr Milliseconds kStageTimeout{120'000};  // generous: 200 stations share the machine
// Typed in lower case but compared in upper case: both checkers expect the form in kGroupStored,
// so the two constants have to change together.
constexpr char kGroup[] = "el-12-99";
constexpr char kGroupStored[] = "EL-12-99";

// A meeting point for the student threads. A thread that fails before it
// gets there leaves instead, so that the others are not kept waiting.
class Gate {
 public:
  explicit Gate(int parties) : expected_(parties) {}

  // Returns false when the timeout passes first. The arrival still counts then, so a caller that
  // has been here must not call Leave on the same gate as well. Arrivals are never taken back,
  // which makes a gate good for one meeting only.
  bool ArriveAndWait(Milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    OpenWhenAllThere();
    return changed_.wait_for(lock, timeout, [this] { return arrived_ >= expected_; });
  }

  // Lowers the number waited for instead of counting an arrival. With 3 parties and 2 already
  // waiting, the third one leaving makes it 2 of 2, and the gate opens for them.
  void Leave() {
    std::lock_guard lock(mutex_);
    --expected_;
    OpenWhenAllThere();
  }

  // When the last party arrived: the common moment of whatever they do next.
  Clock::time_point OpenedAt() {
    std::lock_guard lock(mutex_);
    return openedAt_;
  }

 private:
  // Runs with mutex_ held by the caller. The moment of opening is written once, by whichever
  // arrival or departure completes the count, and the bursts are timed from it.
  void OpenWhenAllThere() {
    if (arrived_ < expected_) return;
    if (openedAt_ == Clock::time_point{}) openedAt_ = Clock::now();
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int expected_;
  int arrived_ = 0;
  Clock::time_point openedAt_{};
};

// The optional fields stay empty when the student did not get that far, so RunLab can leave them
// out of the summaries instead of counting a zero.
struct StudentResult {
  bool finished = false;
  std::optional<IdleFigures> countdownIdle;
  std::optional<Clock::time_point> lockedAt;
  std::optional<double> startBurstSeconds;
  std::optional<double> finishBurstSeconds;
  double cpuSeconds = 0;
  double runSeconds = 0;
  double lifetimeSeconds = 0;
  double peakKb = 0;
  std::vector<double> latenciesMs;
  std::string failure;
};

// While the threads run, an element is touched only by its own thread. The session is null when
// the station could not be started; such a student gets no thread and is not counted at the gates.
struct Student {
  int number = 0;
  std::unique_ptr<PtySession> session;
  Clock::time_point startedAt;
  StudentResult result;
};

// A student passes these in the order declared. The gates are separate objects because each one
// opens only once.
struct Gates {
  Gate start;
  Gate begin;  // every student at the instructions, about to press the start key
  Gate countdown;
  Gate finish;
  // Every station locked: only then are the codes typed, as a supervisor
  // would, so that checking them does not take the cores from stations
  // still on their way to the lock screen.
  Gate locked;
};

// Plays one student from the menu to the exit of the station and puts the figures in
// student.result. Any std::exception ends the script: its text becomes the failure, and the gates
// not yet reached are left so that the other threads can go on.
void TakeTest(Student& student, Gates& gates, Milliseconds window) {
  bool startPassed = false;
  bool beginPassed = false;
  bool countdownPassed = false;
  bool finishPassed = false;
  bool lockedPassed = false;
  try {
    PtySession& s = *student.session;
    // Each flag is set before the gate is entered, not after, because entering already counts as
    // an arrival. A Leave on top of it would remove this student twice and open the gate too
    // early.
    startPassed = true;
    gates.start.ArriveAndWait(kStageTimeout);
    s.WaitFor(StationMenuShown, "the test menu", kStageTimeout);
    s.SendKey(PtyKey::Enter);
    s.WaitFor(StationSurnamePrompt, "the surname prompt", kStageTimeout);
    const std::string surname = LabSurname(student.number);
    s.SendText(surname);
    // Waits until the typed text is echoed on the screen before Enter is sent; the group below is
    // handled the same way.
    s.WaitForText(9, 41, surname, kStageTimeout);
    s.SendKey(PtyKey::Enter);
    s.WaitFor(StationGroupPrompt, "the group prompt", kStageTimeout);
    s.SendText(kGroup);
    s.WaitForText(14, 55, kGroup, kStageTimeout);
    s.SendKey(PtyKey::Enter);
    s.WaitFor(StationInstructions, "the instructions", kStageTimeout);
    SettleOutput(s, Milliseconds(100), Milliseconds(5000));
    beginPassed = true;
    gates.begin.ArriveAndWait(kStageTimeout);
    s.SendText("x");
    for (int position = 1; position <= kQuestionsAsked; ++position) {
      s.WaitFor([position](const PtySession& p) { return StationQuestionShown(p, position); },
                "question " + std::to_string(position), kStageTimeout);
      if (position == 1) {
        // Taken before the countdown gate, so that waiting for slower students there is not added
        // to this student's own start time.
        student.result.startBurstSeconds =
            std::chrono::duration<double>(Clock::now() - gates.begin.OpenedAt()).count();
        countdownPassed = true;
        // Holds everyone at question 1, so that the idle windows overlap and show the cost of the
        // whole lab waiting.
        gates.countdown.ArriveAndWait(kStageTimeout);
        SettleOutput(s, Milliseconds(300), Milliseconds(5000));
        student.result.countdownIdle = MeasureIdle(s, window);
      }
      const int answer = LabAnswer(student.number, position);
      // The loop starts at 2 because the bar is taken to be on answer 1 when a question appears.
      // Answer 3 therefore takes two Down keys and gives two latencies, and answer 1 takes none.
      for (int item = 2; item <= answer; ++item) {
        const KeyFigures key = MeasureKey(
            s, s.KeyBytes(PtyKey::Down),
            [item](const PtySession& p) { return StationAnswerBarOn(p, item); }, Milliseconds(20),
            kStageTimeout);
        // The throw leads to the catch below, which also frees the gates this student will no
        // longer reach.
        if (!key.arrived)
          throw e2e::PtyError("the bar did not move to answer " + std::to_string(item));
        student.result.latenciesMs.push_back(key.latencyMs);
      }
      if (position == kQuestionsAsked) {
        // Only the Enter of the last question is held back; the bar is already on the answer, so
        // the finish burst measures the handling of that one key.
        finishPassed = true;
        gates.finish.ArriveAndWait(kStageTimeout);
      }
      s.SendKey(PtyKey::Enter);
    }
    s.WaitFor(StationLocked, "the lock", kStageTimeout);
    student.result.lockedAt = Clock::now();
    student.result.finishBurstSeconds =
        std::chrono::duration<double>(*student.result.lockedAt - gates.finish.OpenedAt()).count();
    // Sampled at the lock and before the codes are typed, so the work of checking them is not in
    // the CPU figures. Without a sample the lifetime stays 0, which RunLab takes as no figures.
    if (std::optional<ProcSample> sample = SampleProcess(s.Pid())) {
      student.result.cpuSeconds = sample->cpuSeconds;
      student.result.runSeconds = sample->runSeconds;
      student.result.peakKb = static_cast<double>(sample->peakResidentKb);
      student.result.lifetimeSeconds =
          std::chrono::duration<double>(sample->taken - student.startedAt).count();
    }
    lockedPassed = true;
    gates.locked.ArriveAndWait(kStageTimeout);
    s.SendText("qzm");
    s.WaitFor(StationFarewell, "the farewell", kStageTimeout);
    s.WaitForExit(kStageTimeout);
    // Set only once the station has exited, so a student stuck after the lock counts as unfinished
    // although its lock time is kept.
    student.result.finished = true;
  } catch (const std::exception& failure) {
    student.result.failure = "student " + std::to_string(student.number) + ": " + failure.what();
    if (!startPassed) gates.start.Leave();
    if (!beginPassed) gates.begin.Leave();
    if (!countdownPassed) gates.countdown.Leave();
    if (!finishPassed) gates.finish.Leave();
    if (!lockedPassed) gates.locked.Leave();
  }
}

// Strips the blanks that pad a fixed-width field; a field of blanks alone becomes empty, which
// ParseRecord reports for the surname and the mark.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Tests the shape only, two digits, two digits and four digits with hyphens between; it does not
// ask whether such a day exists.
bool IsDate(const std::string& text) {
  if (text.size() != 10) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen = i == 2 || i == 5;
    if (hyphen ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

// Why a line is not a whole record of test 1, or "" when it is one; the
// surname and mark it holds go to the out arguments.
std::string ParseRecord(const std::string& line, std::string& surname, std::string& mark) {
  static const std::string testField = Cp("(К/р N 1)");
  // Has to come first: the fixed offsets below rely on the 59 bytes being there. The offsets count
  // from 0 and the messages from 1, so line[20] is column 21.
  if (line.size() != 59) return "length " + std::to_string(line.size()) + ", not 59";
  surname = TrimRight(line.substr(0, 20));
  if (surname.empty() || surname.find(' ') != std::string::npos) return "no surname in 1-20";
  if (line[20] != ' ') return "column 21 is not blank";
  if (TrimRight(line.substr(21, 8)) != kGroupStored) return "no group in column 22";
  if (line.substr(29, 3) != "   ") return "columns 30-32 not blank";
  const std::string markField = line.substr(32, 7);
  // The mark field is 7 bytes, a space and then the mark padded with blanks, so " 5     " gives
  // "5".
  if (markField[0] != ' ') return "mark field does not start with a space";
  mark = TrimRight(markField.substr(1));
  if (mark.empty() || mark.find(' ') != std::string::npos) return "no mark in column 33";
  if (line.substr(39, 9) != testField) return "no test field in column 40";
  if (line[48] != ' ') return "column 49 is not blank";
  if (!IsDate(line.substr(49, 10))) return "no date in column 50";
  return "";
}

}  // namespace

// Pads the number to four digits, so student 7 is LAB0007; a longer number is kept whole, which
// keeps the names distinct.
std::string LabSurname(int student) {
  std::string digits = std::to_string(student);
  return "LAB" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// Spreads the answers over 1 to kAnswers, differently for each student and position. Student 1 at
// position 1 gives 10 % kAnswers + 1.
int LabAnswer(int student, int position) { return (student * 7 + position * 3) % kAnswers + 1; }

// Counts the positions where the student gives answer 1, the one that scores, and caps the mark at
// 5: seven such answers still earn 5.
int ExpectedMark(int student) {
  int mark = 0;
  for (int position = 1; position <= kQuestionsAsked; ++position) {
    if (LabAnswer(student, position) == 1) ++mark;
  }
  return std::min(mark, 5);
}

RecordCheck CheckRecords(const std::string& bytes, int stations) {
  RecordCheck check;
  std::map<std::string, int> students;
  for (int i = 1; i <= stations; ++i) students[LabSurname(i)] = i;
  std::map<int, int> seen;
  std::size_t start = 0;
  // Keeps the first five complaints only, so a badly damaged file does not flood the report; the
  // counters still cover every line.
  auto problem = [&check](const std::string& text) {
    if (check.problems.size() < 5) check.problems.push_back(text);
  };
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    // An unterminated rest is reported but not counted as a line, and it ends the check.
    if (end == std::string::npos) {
      check.trailingBytes = true;
      problem("bytes after the last CR LF: " + Cp866ToUtf8(bytes.substr(start)));
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    start = end + 2;
    ++check.lines;
    std::string surname;
    std::string mark;
    const std::string why = ParseRecord(line, surname, mark);
    // The surname may be half read when ParseRecord gave a reason, so the reason is tested first
    // and the lookup matters only for a well-formed line.
    const auto student = students.find(surname);
    if (!why.empty() || student == students.end()) {
      problem("line " + std::to_string(check.lines) + " (" +
              (why.empty() ? "unknown surname" : why) + "): " + Cp866ToUtf8(line));
      continue;
    }
    ++check.whole;
    // Counts the extra records, not the students: three records of one student make two
    // duplicates. They also count as whole, so whole alone does not prove that every student has a
    // record.
    if (++seen[student->second] > 1) ++check.duplicates;
    if (mark == std::to_string(ExpectedMark(student->second))) {
      ++check.rightMark;
    } else {
      problem("line " + std::to_string(check.lines) + ": mark " + mark + ", expected " +
              std::to_string(ExpectedMark(student->second)));
    }
  }
  return check;
}

JournalCheck CheckJournal(const std::string& bytes, int stations) {
  JournalCheck check;
  std::map<std::string, int> students;
  for (int i = 1; i <= stations; ++i) students[LabSurname(i)] = i;
  std::map<int, int> seen;
  const std::string bankDigest = Sha256Hex(BenchBankBytes());
  auto problem = [&check](const std::string& text) {
    if (check.problems.size() < 5) check.problems.push_back(text);
  };
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) {
      check.trailingBytes = true;
      problem("bytes after the last line end: " + bytes.substr(start, 200));
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    const std::string where = "journal line " + std::to_string(++check.lines);
    JournalError error;
    const std::optional<JournalEntry> entry = ParseJournalLine(line, error);
    // A line that did not parse gets end() here, so the test below covers damaged lines and
    // unknown students alike.
    const auto student = entry ? students.find(entry->surname) : students.end();
    if (!entry || student == students.end()) {
      problem(where + " (" +
              (entry ? "unknown surname"
                     : "damaged, fault " + std::to_string(static_cast<int>(error.fault))) +
              "): " + line.substr(0, 200));
      continue;
    }
    ++check.whole;
    const int number = student->second;
    if (++seen[number] > 1) ++check.duplicates;
    std::string why;
    // A later mismatch overwrites an earlier one, so the report names the last that applies. The
    // answers are compared only when none of these four tests failed.
    if (entry->group != kGroupStored) why = "group " + entry->group;
    if (entry->test != 1 || entry->bank != "work1.dan") why = "not test 1 from work1.dan";
    if (entry->bankSha256 != bankDigest) why = "the bank's digest differs";
    if (entry->mark != ExpectedMark(number)) why = "mark " + std::to_string(entry->mark);
    for (int position = 1; position <= kQuestionsAsked && why.empty(); ++position) {
      const JournalQuestion& q = entry->questions[static_cast<std::size_t>(position - 1)];
      const int answer = LabAnswer(number, position);
      // The score has to follow from the answer too: 1 for answer 1 and 0 for any other, the rule
      // ExpectedMark counts by.
      if (q.answer != answer || q.end != AnswerEnd::Answer || q.score != (answer == 1 ? 1 : 0)) {
        why = "position " + std::to_string(position) + " is not answer " + std::to_string(answer);
      }
    }
    if (why.empty()) {
      ++check.matching;
    } else {
      problem(where + ": " + why);
    }
  }
  return check;
}

LabFigures RunLab(const LabOptions& options) {
  LabFigures figures;
  figures.stations = options.stations;
  figures.cpus = options.cpus;
  TempDir directory("station-bench");
  WriteBenchBanks(directory.Path());
  const AwayFromCpus away(options.cpus);
  // The lab keeps an answer journal: the stations append to it only when
  // it is there.
  fixtures::WriteFileBytes(directory.Path() / kAnswerJournalFile, "");
  if (options.seats) std::filesystem::create_directory(directory.Path() / "seats");

  // The stations are started one after another from this thread: a fork
  // while another thread holds a new terminal's file descriptors open would
  // hand them to the wrong station.
  std::vector<Student> students(static_cast<std::size_t>(options.stations));
  // The vector has its full size before the loop and never grows, so the references handed to the
  // threads later stay valid.
  for (int i = 0; i < options.stations; ++i) {
    Student& student = students[static_cast<std::size_t>(i)];
    student.number = i + 1;
    e2e::PtyOptions start(options.station.string());
    if (!options.cpus.empty()) {
      // taskset execs the station in the same process: the pid stays.
      start = e2e::PtyOptions("taskset", {"-c", options.cpus, options.station.string()});
    }
    start.workingDirectory = directory.Path();
    start.environment = options.environment;
    if (options.seats) {
      // Each station an SSH client of its own, so each keeps a seat.
      SetSshClient(start.environment,
                   "10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1));
    }
    try {
      student.startedAt = Clock::now();
      student.session = std::make_unique<PtySession>(start);
    } catch (const std::exception& failure) {
      student.result.failure = "station " + std::to_string(i + 1) + ": " + failure.what();
    }
  }

  int running = 0;
  // Only stations that started are counted; a gate expecting one that failed would hold the others
  // until the timeout.
  for (const Student& student : students) running += student.session ? 1 : 0;
  // A Gate holds a mutex and can be neither copied nor moved; the temporaries here are built
  // directly in the members.
  Gates gates{Gate(running), Gate(running), Gate(running), Gate(running), Gate(running)};
  const auto began = Clock::now();
  std::vector<std::thread> threads;
  for (Student& student : students) {
    if (student.session) {
      threads.emplace_back(TakeTest, std::ref(student), std::ref(gates), options.window);
    }
  }
  for (std::thread& thread : threads) thread.join();
  figures.wallSeconds = std::chrono::duration<double>(Clock::now() - began).count();

  std::vector<double> cpu;
  std::vector<double> run;
  std::vector<double> share;
  std::vector<double> latencies;
  std::vector<double> peaks;
  std::vector<double> startBursts;
  std::vector<double> finishBursts;
  std::optional<Clock::time_point> firstLock;
  std::optional<Clock::time_point> lastLock;
  double cpuTotal = 0;
  for (Student& student : students) {
    const StudentResult& r = student.result;
    if (!r.failure.empty()) figures.failures.push_back(r.failure);
    if (r.finished) ++figures.finished;
    if (r.countdownIdle) figures.countdownIdle.push_back(*r.countdownIdle);
    if (r.startBurstSeconds) startBursts.push_back(*r.startBurstSeconds);
    if (r.finishBurstSeconds) finishBursts.push_back(*r.finishBurstSeconds);
    if (r.lockedAt) {
      if (!firstLock || *r.lockedAt < *firstLock) firstLock = r.lockedAt;
      if (!lastLock || *r.lockedAt > *lastLock) lastLock = r.lockedAt;
    }
    // Skips students without a sample, whose zeros would pull the summaries down.
    if (r.lifetimeSeconds > 0) {
      cpu.push_back(r.cpuSeconds);
      run.push_back(r.runSeconds);
      share.push_back(r.cpuSeconds / r.lifetimeSeconds);
      peaks.push_back(r.peakKb);
      cpuTotal += r.cpuSeconds;
    }
    latencies.insert(latencies.end(), r.latenciesMs.begin(), r.latenciesMs.end());
    student.session.reset();
  }
  if (firstLock && lastLock) {
    // The first lock at 12.0 s and the last at 13.5 s give 1.5; a single locked station gives 0.
    figures.finishSpreadSeconds = std::chrono::duration<double>(*lastLock - *firstLock).count();
  }
  figures.cpuSecondsPerStation = Summarize(cpu);
  figures.runSecondsPerStation = Summarize(run);
  figures.cpuSharePerStation = Summarize(share);
  figures.keyLatencyMs = Summarize(latencies);
  figures.peakKb = Summarize(peaks);
  figures.startBurstSeconds = Summarize(startBursts);
  figures.finishBurstSeconds = Summarize(finishBursts);
  // CPU time over wall time: 100 CPU seconds within 50 seconds of wall time are 2 cores. Only the
  // stations sampled at the lock add to the total.
  if (figures.wallSeconds > 0) figures.coresUsed = cpuTotal / figures.wallSeconds;
  figures.records = CheckRecords(ReadFileBytes(directory.Path() / "student.rez"), options.stations);
  figures.journal =
      CheckJournal(ReadFileBytes(directory.Path() / kAnswerJournalFile), options.stations);
  if (options.verbose) {
    std::cerr << "  lab of " << options.stations << ": " << figures.finished << " finished, "
              << figures.records.whole << " whole records, " << figures.journal.matching
              << " matching journal lines\n";
  }
  return figures;
}

}  // namespace exam::bench
