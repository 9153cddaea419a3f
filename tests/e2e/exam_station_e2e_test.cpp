// exam-station as a student meets it: the real program in a pseudo-terminal
// under libvterm, in a directory of its own with generated bank files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cp866.h"
#include "e2e_support.h"
#include "pty_session.h"
#include "records/answer_journal.h"
#include "records/file_digest.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using namespace std::chrono_literals;
using fixtures::ReadFileBytes;
using fixtures::TempDir;
using fixtures::WriteFileBytes;

const std::string kFarewell = "Желаю Вам Счастья !  ПЭВМ ";

// Today as the station writes it into a record: mm-dd-yyyy.
std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

// The line of a finished test, with the fields in columns 1, 22, 33, 40, 50.
std::string ResultRecord(const std::string& surname, const std::string& group,
                         const std::string& markField, int test, const std::string& date) {
  auto padTo = [](std::string line, std::size_t column) {
    line.resize(column - 1, ' ');
    return line;
  };
  std::string line = Cp(surname);
  line = padTo(line, 22) + group;
  line = padTo(line, 33) + markField;
  line = padTo(line, 40) + Cp("(К/р N") + " " + std::to_string(test) + ")";
  line = padTo(line, 50) + date;
  return line + "\r\n";
}

class ExamStationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = FindBuiltProgram("exam-station");
    if (!program_) GTEST_SKIP() << "exam-station is not built under " << EXAM_BINARY_DIR;
  }

  // Starts the station at the menu; with a speed above 1 its clocks run
  // that much faster when libfaketime is at hand. Returns the speed they
  // run at.
  // fileSizeLimit: the largest file it may write (RLIMIT_FSIZE).
  int Start(int speed = 1, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    PtyOptions options(program_->string());
    options.workingDirectory = dir.Path();
    options.fileSizeLimit = fileSizeLimit;
    if (speed > 1 && !RunClocksFaster(options, speed)) speed = 1;
    session = std::make_unique<PtySession>(options);
    session->WaitForText(16, 20, "        Тест к главе 12");
    return speed;
  }

  // From the menu (bar on entry 1) to the instructions, answering with the
  // given surname and group.
  void ChooseTestOneAs(const std::string& surname, const std::string& group) {
    session->SendKey(PtyKey::Enter);
    session->WaitForText(9, 19, "Укажите свою фамилию:");
    session->SendText(surname);
    // Typed as UTF-8, the surname stands in its field, yellow on blue.
    session->WaitForText(9, 41, surname);
    EXPECT_EQ(session->FgAt(9, 41), 14);
    EXPECT_EQ(session->BgAt(9, 41), 1);
    session->SendKey(PtyKey::Enter);
    session->WaitForText(14, 17, "Укажите свою учебную группу (el-12-99)");
    session->SendText(group);
    session->WaitForText(14, 55, group);
    session->SendKey(PtyKey::Enter);
    session->WaitForText(16, 17, "<   Для начала работы нажмите любую клавишу   >");
  }

  bool ResultsFileExists() const { return std::filesystem::exists(dir / "student.rez"); }

  // From the menu through the five questions of test 1, answering each.
  void TakeTestOne() {
    ChooseTestOneAs("Иванов", "el-12-99");
    session->SendText("x");
    for (int position = 1; position <= 5; ++position) {
      session->WaitForText(3, 34, "╡ ВОПРОС " + std::to_string(position) + " ╞");
      session->WaitForText(12, 6, " Ответ 1 на вопрос");
      session->SendKey(PtyKey::Enter);
    }
  }

  TempDir dir;
  std::unique_ptr<PtySession> session;

 private:
  std::optional<std::filesystem::path> program_;
};

TEST_F(ExamStationTest, StartsWithTheDeskAndTheTestMenu) {
  Start();
  ExpectGoldenDump(*session, "exam_station_start");
  EXPECT_FALSE(session->AltScreenActive());
}

TEST_F(ExamStationTest, AWholeTestIsRecordedAndTheFarewellStaysOnTheTerminal) {
  // Answer 1 is worth 1 and every question weighs 0.5: five answers 1 make
  // the mark 2.5, whichever questions are drawn.
  WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  const std::string dayBefore = TodayText();
  Start();
  TakeTestOne();

  session->WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  EXPECT_TRUE(session->TextAt(9, 33, "╡ РЕЗУЛЬТАТЫ ╞"));
  EXPECT_TRUE(session->TextAt(11, 25, "Ваша оценка - 2.50 бала(ов)"));
  EXPECT_EQ(session->FgAt(11, 25), 11);  // light cyan on red
  EXPECT_EQ(session->BgAt(11, 25), 4);
  EXPECT_EQ(session->FgAt(13, 17), 1);  // blue on green
  EXPECT_EQ(session->BgAt(13, 17), 2);
  // The record is on the disk before the station locks.
  EXPECT_TRUE(ResultsFileExists());

  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);
  const std::string dayAfter = TodayText();

  EXPECT_TRUE(session->TextAt(1, 1, kFarewell + std::string(80 - 26, ' '))) << session->Dump();
  EXPECT_EQ(session->FgAt(1, 1), 15);
  EXPECT_EQ(session->BgAt(1, 1), 0);
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(session->RowText(r), std::string(80, ' ')) << r;
  EXPECT_FALSE(session->AltScreenEverUsed());
  // The shell's prompt comes on the row below the farewell, not over it.
  EXPECT_EQ(session->CursorRow(), 2);
  EXPECT_EQ(session->CursorColumn(), 1);

  const std::string record = ReadFileBytes(dir / "student.rez");
  if (record != ResultRecord("Иванов", "EL-12-99", " 2.5 ", 1, dayBefore)) {
    EXPECT_EQ(record, ResultRecord("Иванов", "EL-12-99", " 2.5 ", 1, dayAfter));
  }
}

TEST_F(ExamStationTest, ThePauseAfterAWrongCodeStandsOnTheTopRowWhileItRuns) {
  WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  Start();
  TakeTestOne();
  session->WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  session->SendText("abc");
  // Each key typed during the pause keeps it going, so the line stays until
  // the keys stop, however slowly the test sees the screen (the count is
  // 1 unless it missed the first pause altogether).
  const std::string line = "Пауза после неверного кода: 1 с, клавиши не принимаются. ";
  bool shown = false;
  for (int attempt = 0; attempt < 30 && !shown; ++attempt) {
    shown = session->TryWaitFor([&](const PtySession& p) { return p.ScreenContains(line); }, 300ms);
    if (!shown) session->SendText("x");
  }
  ASSERT_TRUE(shown) << session->Dump();
  EXPECT_TRUE(session->ScreenContains(line + "Неверных кодов: ")) << session->Dump();
  for (const int column : {1, 40, 80}) {
    EXPECT_EQ(session->FgAt(1, column), 14) << column;
    EXPECT_EQ(session->BgAt(1, column), 4) << column;
  }
  session->WaitFor([](const PtySession& p) { return p.RowText(1) == std::string(80, ' '); },
                   "the top row blank again");
  EXPECT_EQ(session->BgAt(1, 40), 0);
  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);
}

TEST_F(ExamStationTest, EscInTheMenuSaysFarewellAndRecordsNothing) {
  Start();
  session->SendKey(PtyKey::Esc);
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_TRUE(session->TextAt(1, 1, kFarewell)) << session->Dump();
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(session->RowText(r), std::string(80, ' ')) << r;
  EXPECT_FALSE(ResultsFileExists());
}

TEST_F(ExamStationTest, AMissingBankStopsWithTheBadNameMessage) {
  Start();
  ChooseTestOneAs("Petrov", "g1");
  session->SendText("x");
  session->WaitForText(1, 1, "Не правильно указан входной параметр - имя файла вопросника.");
  EXPECT_EQ(session->FgAt(1, 1), 15);
  EXPECT_EQ(session->BgAt(1, 1), 0);
  session->WaitForScreenText("Hit any key to return to system");

  // The stop drops keys typed in its first moments, so that a key still
  // held from the failing screen does not end it: a key may have to come
  // again before the program takes it.
  bool ended = false;
  for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
    session->Send(" ");
    ended = session->TryWaitForExit(500ms);
  }
  ASSERT_TRUE(ended) << session->Dump();
  EXPECT_EQ(session->ExitStatus(), 0);
  EXPECT_TRUE(session->TextAt(1, 1, "Не правильно указан входной параметр - имя файла вопросника."))
      << session->Dump();
  EXPECT_FALSE(ResultsFileExists());
}

// The number after `label` in a row: the question shown, from its first
// line "Вопрос N: ..." (row 4) or its first answer "Ответ 1 на вопрос N"
// (row 12); 0 when there is none.
int NumberAfter(const PtySession& session, int row, const std::string& label) {
  const std::string text = session.RowText(row);
  const std::size_t at = text.find(label);
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

TEST_F(ExamStationTest, TheAnswerJournalHoldsExactlyWhatWasDone) {
  // Answer 1 is worth 1 and answer 2 0.5; every question weighs 1.
  const std::string bank = UniformBankBytes(8, {1, 0.5f, 0, 0, 0}, 1);
  WriteFileBytes(dir / "work1.dan", bank);
  WriteFileBytes(dir / "answers.jsonl", "");
  const std::time_t began = std::time(nullptr);
  // Five times faster, the time-out comes after 8 s instead of 40, and an
  // answer still has 8 s to arrive; without libfaketime the test takes the
  // 40 s.
  const int speed = Start(5);
  if (speed == 1) std::cout << "libfaketime is not installed: the clocks run at their speed\n";
  ChooseTestOneAs("Иванов", "el-12-99");
  session->SendText("x");

  std::vector<int> asked;
  // A new question changes only a few cells of the screen, and they may
  // arrive in more than one piece: the question is complete once its title,
  // its first line and its first answer agree on a question not asked yet.
  auto question = [&](int position) {
    const std::string title = "╡ ВОПРОС " + std::to_string(position) + " ╞";
    int shown = 0;
    session->WaitFor(
        [&](const PtySession& p) {
          shown = NumberAfter(p, 4, "Вопрос ");
          return p.TextAt(3, 34, title) && shown > 0 &&
                 NumberAfter(p, 12, "Ответ 1 на вопрос ") == shown &&
                 std::find(asked.begin(), asked.end(), shown) == asked.end();
        },
        "question " + std::to_string(position));
    asked.push_back(shown);
  };
  question(1);  // answer 2
  session->SendKey(PtyKey::Down);
  session->WaitFor([](const PtySession& p) { return p.BgAt(14, 6) == 3; }, "the bar on answer 2");
  session->SendKey(PtyKey::Enter);
  question(2);  // left to run out
  session->WaitForText(11, 31, "Ответ НЕ ЗАСЧИТАН!", 60s);
  question(3);  // Esc
  session->SendKey(PtyKey::Esc);
  session->WaitForText(11, 31, "Ответ НЕ ЗАСЧИТАН!");
  question(4);  // answer 1
  session->SendKey(PtyKey::Enter);
  question(5);  // answer 5, by Up from answer 1
  session->SendKey(PtyKey::Up);
  session->WaitFor([](const PtySession& p) { return p.BgAt(20, 6) == 3; }, "the bar on answer 5");
  session->SendKey(PtyKey::Enter);
  session->WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  // Nothing on the bottom row: the journal was written.
  EXPECT_EQ(session->RowText(25), std::string(80, ' '));
  const std::time_t ended = std::time(nullptr);
  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);

  const std::string journal = ReadFileBytes(dir / "answers.jsonl");
  ASSERT_EQ(journal.find('\n'), journal.size() - 1) << "one line: " << journal;
  JournalError error;
  const auto entry = ParseJournalLine(journal, error);
  ASSERT_TRUE(entry) << static_cast<int>(error.fault) << "\n" << journal;
  std::tm parsed{};
  ASSERT_NE(strptime(entry->time.c_str(), "%Y-%m-%dT%H:%M:%S%z", &parsed), nullptr) << entry->time;
  const std::time_t written = timegm(&parsed) - parsed.tm_gmtoff;
  // The station's wall clock ran faster from its start, after `began`;
  // whole seconds on both sides.
  EXPECT_GE(written, began);
  EXPECT_LE(written, began + speed * (ended - began + 1));
  EXPECT_EQ(entry->surname, "Иванов");
  EXPECT_EQ(entry->group, "EL-12-99");
  EXPECT_EQ(entry->test, 1);
  EXPECT_EQ(entry->bank, "work1.dan");
  EXPECT_EQ(entry->bankSha256, Sha256Hex(bank));
  EXPECT_EQ(entry->mark, 1.5);
  struct Expected {
    int answer;
    AnswerEnd end;
    double score;
  };
  const Expected expected[] = {{2, AnswerEnd::Answer, 0.5},
                               {0, AnswerEnd::Timeout, 0},
                               {0, AnswerEnd::Esc, 0},
                               {1, AnswerEnd::Answer, 1},
                               {5, AnswerEnd::Answer, 0}};
  ASSERT_EQ(entry->questions.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    const JournalQuestion& q = entry->questions[k];
    EXPECT_EQ(q.number, asked[k]) << k + 1;
    EXPECT_EQ(q.answer, expected[k].answer) << k + 1;
    EXPECT_EQ(q.end, expected[k].end) << k + 1;
    EXPECT_EQ(q.score, expected[k].score) << k + 1;
    if (q.end == AnswerEnd::Timeout) {
      EXPECT_GE(q.seconds, 40.0) << k + 1;
      EXPECT_LE(q.seconds, 40.0 + 0.2 * speed) << k + 1;
    } else {
      EXPECT_LT(q.seconds, 40.0) << k + 1;
    }
  }
  const std::string record = ReadFileBytes(dir / "student.rez");
  EXPECT_NE(record.find(" 1.5 "), std::string::npos) << Cp866ToUtf8(record);
}

// What a station shows while another process holds the results file's lock.
const std::string kWaitingLine = "Ожидание записи результата: файл student.rez занят ...";

// An exclusive lock on the results file, as another station holds it while
// it appends. An open file description's lock, so that the test reading the
// file meanwhile does not release it (as closing any descriptor of a file
// releases the process's classic record locks).
class HeldResultsLock {
 public:
  explicit HeldResultsLock(const std::filesystem::path& file)
      : fd_(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~HeldResultsLock() { Release(); }
  HeldResultsLock(const HeldResultsLock&) = delete;
  HeldResultsLock& operator=(const HeldResultsLock&) = delete;
  bool Held() const { return held_; }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

TEST_F(ExamStationTest, ALockedResultsFileIsWaitedForWithAWarningAndWrittenOnceFree) {
  WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  const std::string earlier = ResultRecord("Петров", "G1", " 3 ", 2, "09-01-2026");
  WriteFileBytes(dir / "student.rez", earlier);
  HeldResultsLock lock(dir / "student.rez");
  ASSERT_TRUE(lock.Held());
  const std::string dayBefore = TodayText();
  Start();
  TakeTestOne();

  // Once the wait has lasted a while the top row says why the screen stands
  // still, in the warning colours.
  session->WaitForScreenText(kWaitingLine);
  int column = 1;
  while (column <= 80 && !session->TextAt(1, column, kWaitingLine)) ++column;
  ASSERT_LE(column, 80) << session->Dump();
  for (const int c : {1, column, 80}) {
    EXPECT_EQ(session->FgAt(1, c), 14) << c;
    EXPECT_EQ(session->BgAt(1, c), 4) << c;
  }
  EXPECT_FALSE(session->ScreenContains("ЭВМ ЗАБЛОКИРОВАНА"));
  EXPECT_EQ(ReadFileBytes(dir / "student.rez"), earlier);

  lock.Release();
  session->WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  EXPECT_FALSE(session->ScreenContains("НЕ ЗАПИСАН")) << session->Dump();
  const std::string records = ReadFileBytes(dir / "student.rez");
  if (records != earlier + ResultRecord("Иванов", "EL-12-99", " 2.5 ", 1, dayBefore)) {
    EXPECT_EQ(records, earlier + ResultRecord("Иванов", "EL-12-99", " 2.5 ", 1, TodayText()));
  }
  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);
}

TEST_F(ExamStationTest, SigtermOrSighupEndTheWaitForTheResultsFileAndLeaveItUntouched) {
  WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  const std::string earlier = ResultRecord("Петров", "G1", " 3 ", 2, "09-01-2026");
  WriteFileBytes(dir / "student.rez", earlier);
  HeldResultsLock lock(dir / "student.rez");
  ASSERT_TRUE(lock.Held());
  for (const int signal : {SIGTERM, SIGHUP}) {
    Start();
    TakeTestOne();
    session->WaitForScreenText(kWaitingLine);
    ASSERT_EQ(kill(session->Pid(), signal), 0);
    EXPECT_EQ(session->WaitForExit(), 0) << "signal " << signal;
    EXPECT_EQ(ReadFileBytes(dir / "student.rez"), earlier) << "signal " << signal;
  }
}

// Whether the terminal is in the shell's mode again: lines read whole, keys
// echoed, Ctrl-C a signal.
bool InShellMode(const termios& mode) {
  const tcflag_t shell = ICANON | ECHO | ISIG;
  return (mode.c_lflag & shell) == shell;
}

TEST_F(ExamStationTest, EverySignalThatWouldKillItEndsItAsSigtermDoes) {
  // A supervisor's kill, a resource limit: the keyboard sends none of these.
  struct Case {
    int signal;
    const char* name;
  };
  const std::vector<Case> cases = {
      {SIGTERM, "SIGTERM"},
      {SIGHUP, "SIGHUP"},
      {SIGINT, "SIGINT"},
      {SIGQUIT, "SIGQUIT"},
      {SIGUSR1, "SIGUSR1"},
      {SIGUSR2, "SIGUSR2"},
      {SIGALRM, "SIGALRM"},
      {SIGXCPU, "SIGXCPU"},
      {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"},
      {SIGIO, "SIGIO"},
      {SIGPWR, "SIGPWR"},
      {SIGSTKFLT, "SIGSTKFLT"},
      {SIGRTMIN, "SIGRTMIN"},
      {SIGRTMIN + 5, "SIGRTMIN+5"},
      {SIGRTMAX, "SIGRTMAX"},
      // The program's own faults, when another process sends them.
      {SIGSEGV, "SIGSEGV"},
      {SIGBUS, "SIGBUS"},
      {SIGFPE, "SIGFPE"},
      {SIGILL, "SIGILL"},
      {SIGABRT, "SIGABRT"},
      {SIGTRAP, "SIGTRAP"},
      {SIGSYS, "SIGSYS"},
  };
  for (const Case& c : cases) {
    Start();
    ASSERT_FALSE(InShellMode(session->TerminalMode())) << "the menu runs in raw mode";
    ASSERT_EQ(kill(session->Pid(), c.signal), 0);
    EXPECT_EQ(session->WaitForExit(), 0) << c.name;
    EXPECT_TRUE(InShellMode(session->TerminalMode())) << c.name;
    EXPECT_TRUE(session->CursorVisible()) << c.name;
    // The last screen stays, the menu on it.
    EXPECT_TRUE(session->TextAt(16, 20, "        Тест к главе 12")) << c.name << "\n"
                                                                    << session->Dump();
    EXPECT_FALSE(ResultsFileExists()) << c.name;
  }
}

TEST_F(ExamStationTest, SigpipeAndSigxfszFromOutsideAreIgnored) {
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    Start();
    ASSERT_EQ(kill(session->Pid(), signal), 0);
    // The signal is taken before the key that follows it is read.
    session->SendKey(PtyKey::Esc);
    EXPECT_EQ(session->WaitForExit(), 0) << "signal " << signal;
    EXPECT_TRUE(session->TextAt(1, 1, kFarewell)) << "signal " << signal << "\n" << session->Dump();
  }
}

TEST_F(ExamStationTest, AFileSizeLimitLeavesTheRecordUnwrittenAndTheStationRunning) {
  // The record does not fit under the limit: its write fails half-way with
  // EFBIG instead of SIGXFSZ killing the station, and the file is cut back.
  WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
  const std::string earlier = ResultRecord("Петров", "G1", " 3 ", 2, "09-01-2026");
  WriteFileBytes(dir / "student.rez", earlier);
  Start(1, earlier.size() + 10);
  TakeTestOne();
  session->WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ");
  EXPECT_TRUE(session->TextAt(12, 23, "Результат НЕ ЗАПИСАН в student.rez!")) << session->Dump();
  EXPECT_TRUE(session->TextAt(11, 25, "Ваша оценка - 2.50 бала(ов)"));
  EXPECT_EQ(ReadFileBytes(dir / "student.rez"), earlier);
  session->SendText("qzm");
  EXPECT_EQ(session->WaitForExit(), 0);
  EXPECT_TRUE(session->TextAt(1, 1, kFarewell)) << session->Dump();
}

// How far the process has read the file through its descriptor of it, from
// /proc; nothing while it has the file not open.
std::optional<long long> ReadPosition(pid_t pid, const std::filesystem::path& file) {
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  const std::filesystem::path target = std::filesystem::canonical(file, error);
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    if (std::filesystem::read_symlink(entry.path(), error) != target) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" +
                       entry.path().filename().string());
    std::string key;
    long long position = 0;
    if (info >> key >> position && key == "pos:") return position;
  }
  return std::nullopt;
}

// Waits until the process is busy reading the file, past `bytes` of it.
bool WaitUntilReadPast(pid_t pid, const std::filesystem::path& file, long long bytes) {
  const auto until = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadPosition(pid, file).value_or(0) > bytes) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST_F(ExamStationTest, SigtermOrSighupEndALoadThatWouldTakeForEver) {
  // A terabyte of nothing (a sparse file: NULs, which the reader drops)
  // reads as one endless line.
  for (const int signal : {SIGTERM, SIGHUP}) {
    WriteFileBytes(dir / "work1.dan", "");
    std::filesystem::resize_file(dir / "work1.dan", std::uintmax_t{1} << 40);
    Start();
    ChooseTestOneAs("Иванов", "el-12-99");
    session->SendText("x");
    session->WaitForText(10, 30, "╔══════════════════╗");
    ASSERT_TRUE(WaitUntilReadPast(session->Pid(), dir / "work1.dan", 1 << 20)) << session->Dump();
    ASSERT_EQ(kill(session->Pid(), signal), 0);
    EXPECT_EQ(session->WaitForExit(), 0) << "signal " << signal;
    EXPECT_FALSE(ResultsFileExists());
  }
}

}  // namespace
}  // namespace exam::e2e
