// The station on a seat: its state kept in seats/, and a station started
// again on that seat after a hang-up at the lock or during a test, after a
// damaged state, on a seat another station holds, with a bank replaced,
// and with a time factor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/examination.h"
#include "app_test_support.h"
#include "base/cp866.h"
#include "console/program_end.h"
#include "console/scripted_backend.h"
#include "records/answer_journal.h"
#include "records/seat_state.h"
#include "records/station_settings.h"
#include "support/bank_fixture.h"
#include "support/file_fixture.h"
#include "support/hold_lock.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace exam {
namespace {

using exam::fixtures::HoldLock;

using fixtures::BankBytes;
using fixtures::ExpectGoldenScreen;
using fixtures::FixtureQuestion;
using fixtures::kTestDay;
using fixtures::ReadFileBytes;
using fixtures::TempWorkingDir;
using fixtures::Text;
using fixtures::ValueField;
using fixtures::WriteFileBytes;

constexpr const char* kSeat = "10.0.0.9";
const std::string kSeatFile = "seats/10.0.0.9.seat";

// Answer 1 of every question is worth 1, answer 2 0.75, each weighs 1.
std::string MakeBank(int questions, const std::string& words = "Вопрос ") {
  std::vector<FixtureQuestion> bank;
  for (int q = 1; q <= questions; ++q) {
    FixtureQuestion f;
    f.line[1] = Cp(words) + std::to_string(q);
    for (int line = 1; line <= 10; ++line) {
      f.answer[line] = Cp("ответ ") + std::to_string((line + 1) / 2);
    }
    static const float kValue[] = {0, 1, 0.75f, 0, 0, 0};
    for (int k = 1; k <= 5; ++k) f.value[k] = ValueField(kValue[k]);
    f.weight = ValueField(1);
    bank.push_back(f);
  }
  return BankBytes(bank);
}

// A scripted backend on which the terminal goes away (as at a hang-up)
// once the script is used up, after `hangUpAfter` more seconds.
class HangUpBackend : public ScriptedBackend {
 public:
  explicit HangUpBackend(double hangUpAfter) : ScriptedBackend(kTestDay), after_(hangUpAfter) {}
  std::vector<Key> ReadKeys(std::optional<double> deadline) override {
    if (KeysLeft() == 0) {
      Advance(after_);
      throw ScriptExhausted("hung up");
    }
    return ScriptedBackend::ReadKeys(deadline);
  }

 private:
  double after_;
};

struct SeatRun {
  explicit SeatRun(double hangUpAfter = 0) : backend(hangUpAfter) {}
  HangUpBackend backend;
  TextConsole console{backend};

  // True when the station ended; false when it was hung up on.
  bool Go(const FileCalls& calls = SystemFileCalls()) {
    try {
      RunExamination(console, calls);
    } catch (const ProgramEnd&) {
      return true;
    } catch (const ScriptExhausted&) {
    }
    return false;
  }
  SeatRun& Type(std::string_view cp866) {
    backend.Type(cp866);
    return *this;
  }
  SeatRun& Press(Key key, int times = 1) {
    for (int i = 0; i < times; ++i) backend.Press(key);
    return *this;
  }
  SeatRun& UpToTest() {
    return Press(keys::Enter)
        .Type("ivanov")
        .Press(keys::Enter)
        .Type("el-12-99")
        .Press(keys::Enter)
        .Type("x");
  }
  const ScreenModel& Screen() const { return console.Screen(); }
};

// Every row of the screen, as UTF-8.
std::string Shown(const ScreenModel& screen) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) text += Text(screen, row) + "\n";
  return text;
}

std::vector<std::string> JournalLines() {
  std::vector<std::string> lines;
  const std::string text = ReadFileBytes(std::string(kAnswerJournalFile));
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start + 1));
    start = end + 1;
  }
  return lines;
}

std::size_t Records() {
  const std::string text = ReadFileBytes(std::string(kResultsFile));
  std::size_t n = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 1)) {
    ++n;
  }
  return n;
}

SeatState StateOnDisk() {
  std::string error;
  auto state = ParseSeatState(ReadFileBytes(kSeatFile), error);
  EXPECT_TRUE(state) << error;
  return state.value_or(SeatState{});
}

class SeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SSH_CONNECTION", "10.0.0.9 50122 10.0.0.1 22", 1);
    std::filesystem::create_directory("seats");
    WriteFileBytes("work1.dan", MakeBank(7));
    WriteFileBytes(std::string(kAnswerJournalFile), "");
  }
  void TearDown() override { unsetenv("SSH_CONNECTION"); }
  TempWorkingDir dir;
};

TEST_F(SeatTest, AHangUpAtTheLockBringsTheLockBackAndNoSecondRecord) {
  {
    SeatRun run;
    run.UpToTest();
    for (int k = 0; k < 5; ++k) run.Press(keys::Enter);
    run.Type("ab");  // a code begun, then the window closed
    ASSERT_FALSE(run.Go());
    EXPECT_EQ(StateOnDisk().stage, SeatStage::Lock);
  }
  ASSERT_EQ(Records(), 1u);
  SeatRun again;
  ASSERT_FALSE(again.Go());
  // The results window as the test left it, over the desk (blank cells
  // aside, whose foreground the test windows had set).
  ExpectGoldenScreen(again.Screen(), "app_seat_lock_restored");
  SeatRun third;
  third.Type("abc");  // a wrong code counts on
  ASSERT_FALSE(third.Go());
  EXPECT_EQ(StateOnDisk().wrongCodes, 1);
  SeatRun last;
  last.Type("qzm");
  ASSERT_TRUE(last.Go());
  EXPECT_NE(Shown(last.Screen()).find("Желаю Вам Счастья"), std::string::npos);
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(JournalLines().size(), 1u);
  EXPECT_EQ(StateOnDisk().stage, SeatStage::End);
  // The next student gets the menu.
  SeatRun next;
  ASSERT_FALSE(next.Go());
  EXPECT_NE(Shown(next.Screen()).find(Cp866ToUtf8(Cp("Тест к главе 1"))), std::string::npos);
}

TEST_F(SeatTest, AnInterruptedTestGoesOnAfterACodeWithItsQuestionsAndSeconds) {
  {
    // Two answers, then the window closed 12.5 seconds into question 3.
    SeatRun run(12.5);
    run.UpToTest();
    run.Press(keys::Enter).Press(keys::Down).Press(keys::Enter);
    ASSERT_FALSE(run.Go());
  }
  EXPECT_EQ(Records(), 0u);
  const SeatState interrupted = StateOnDisk();
  ASSERT_EQ(interrupted.stage, SeatStage::Test);
  ASSERT_EQ(interrupted.answers.size(), 2u);
  EXPECT_DOUBLE_EQ(interrupted.secondsLeft, 27.5);

  SeatRun waiting;
  ASSERT_FALSE(waiting.Go());
  ExpectGoldenScreen(waiting.Screen(), "app_seat_resume");
  SeatRun resumed;
  resumed.Type("qzm");
  ASSERT_FALSE(resumed.Go());
  // The same question at the same position, with the seconds it had.
  const std::string screen = Shown(resumed.Screen());
  EXPECT_NE(screen.find(Cp866ToUtf8(Cp("ВОПРОС 3"))), std::string::npos);
  EXPECT_NE(screen.find(Cp866ToUtf8(Cp("Вопрос ")) + std::to_string(interrupted.drawn[3])),
            std::string::npos);
  EXPECT_NE(screen.find(Cp866ToUtf8(Cp("Осталось 28 секунд"))), std::string::npos);

  SeatRun finished;
  finished.Type("qzm").Press(keys::Enter, 3).Type("qzm");
  ASSERT_TRUE(finished.Go());
  EXPECT_EQ(Records(), 1u);
  EXPECT_NE(ReadFileBytes(std::string(kResultsFile)).find(" 4.75 "), std::string::npos);
  const auto lines = JournalLines();
  ASSERT_EQ(lines.size(), 1u);
  JournalError error;
  const auto entry = ParseJournalLine(lines[0], error);
  ASSERT_TRUE(entry) << static_cast<int>(error.fault);
  EXPECT_EQ(entry->resumed.size(), 2u);  // taken up twice
  EXPECT_EQ(entry->questions[0].number, interrupted.drawn[1]);
  EXPECT_EQ(entry->questions[1].answer, 2);
  EXPECT_EQ(entry->questions[2].number, interrupted.drawn[3]);
}

TEST_F(SeatTest, TheResumedQuestionGetsTenSecondsAtTheLeast) {
  {
    SeatRun run(39);
    run.UpToTest();
    ASSERT_FALSE(run.Go());
  }
  SeatRun resumed;
  resumed.Type("qzm");
  ASSERT_FALSE(resumed.Go());
  EXPECT_NE(Shown(resumed.Screen()).find(Cp866ToUtf8(Cp("Осталось 10 секунд"))), std::string::npos);
}

// While the resume window waits for the code the state says so, so that
// the supervisor's view tells it from a station that hangs.
TEST_F(SeatTest, TheResumeWindowSaysInTheStateThatItWaitsForACode) {
  {
    SeatRun run;
    run.UpToTest();
    ASSERT_FALSE(run.Go());
  }
  std::string error;
  {
    SeatRun waiting;
    ASSERT_FALSE(waiting.Go());
    const auto state = ParseSeatState(ReadFileBytes(kSeatFile), error);
    ASSERT_TRUE(state) << error;
    EXPECT_EQ(state->stage, SeatStage::Test);
    EXPECT_TRUE(state->waitingForCode);
  }
  SeatRun resumed;
  resumed.Type("qzm");
  ASSERT_FALSE(resumed.Go());
  const auto state = ParseSeatState(ReadFileBytes(kSeatFile), error);
  ASSERT_TRUE(state) << error;
  EXPECT_EQ(state->stage, SeatStage::Test);
  EXPECT_FALSE(state->waitingForCode);
}

TEST_F(SeatTest, ADamagedStateHoldsTheLockAndTheCodeLeadsToTheFarewell) {
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"garbage", [] { WriteFileBytes(kSeatFile, "exam-station seat 1\nseat 10.0.0.9\n"); }},
      {"too large", [] { WriteFileBytes(kSeatFile, std::string(kLargestSeatFile + 1, 'x')); }},
      {"a link", [] { symlink("/etc/passwd", kSeatFile.c_str()); }},
      {"a FIFO", [] { mkfifo(kSeatFile.c_str(), 0660); }},
      {"dated two days ahead",
       [] {
         SeatState s;
         s.seat = kSeat;
         s.stage = SeatStage::Menu;
         s.changed = 1788249600 + 3 * 86400;  // the test day is 1 September 2026
         WriteFileBytes(kSeatFile, FormatSeatState(s));
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(kSeatFile);
    std::filesystem::remove("seats/10.0.0.9.damaged");
    c.make();
    SeatRun held;
    ASSERT_FALSE(held.Go()) << c.what;
    if (std::string(c.what) == "garbage") ExpectGoldenScreen(held.Screen(), "app_seat_damaged");
    EXPECT_NE(Shown(held.Screen()).find("Состояние места повреждено"), std::string::npos) << c.what;
    SeatRun released;
    released.Type("qzm");
    ASSERT_TRUE(released.Go()) << c.what;
    EXPECT_NE(Shown(released.Screen()).find("Желаю Вам Счастья"), std::string::npos) << c.what;
    EXPECT_EQ(StateOnDisk().stage, SeatStage::End) << c.what;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status("seats/10.0.0.9.damaged")))
        << c.what;
  }
}

TEST_F(SeatTest, ASeatAnotherStationHoldsWaitsForACodeAndIsNeverWritten) {
  SeatState live;
  live.seat = kSeat;
  live.stage = SeatStage::Identification;
  live.changed = 1;
  WriteFileBytes(kSeatFile, FormatSeatState(live));
  const int fd = open("seats/10.0.0.9.lock", O_RDWR | O_CREAT, 0660);
  // Held by another process, as a station on the seat holds it.
  const pid_t holder = HoldLock(fd);
  SeatRun busy;
  ASSERT_FALSE(busy.Go());
  ExpectGoldenScreen(busy.Screen(), "app_seat_busy");
  SeatRun past;
  past.Type("qzm").Press(keys::Esc);
  ASSERT_TRUE(past.Go());
  EXPECT_EQ(ReadFileBytes(kSeatFile), FormatSeatState(live));
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(fd);
}

TEST_F(SeatTest, ABankReplacedEndsTheAttemptAsAbandoned) {
  {
    SeatRun run;
    run.UpToTest();
    run.Press(keys::Enter);
    ASSERT_FALSE(run.Go());
  }
  WriteFileBytes("work1.dan", MakeBank(8, "Другой вопрос "));
  SeatRun held;
  ASSERT_FALSE(held.Go());
  ExpectGoldenScreen(held.Screen(), "app_seat_abandoned");
  const auto lines = JournalLines();
  ASSERT_EQ(lines.size(), 1u);
  JournalError error;
  const auto entry = ParseJournalLine(lines[0], error);
  ASSERT_TRUE(entry) << static_cast<int>(error.fault);
  EXPECT_EQ(entry->record, RecordState::Abandoned);
  EXPECT_EQ(entry->questions.size(), 1u);
  EXPECT_EQ(StateOnDisk().stage, SeatStage::Held);
  SeatRun released;
  released.Type("qzm");
  ASSERT_TRUE(released.Go());
  EXPECT_EQ(JournalLines().size(), 1u);
  EXPECT_EQ(Records(), 0u);
}

TEST_F(SeatTest, ATimeFactorGivesMoreSecondsAndTheJournalSaysSo) {
  WriteFileBytes("station.conf",
                 FormatStationSettings(DefaultLockCodes()) + "seat_time 10.0.0.9 = 1.5\n");
  chmod("station.conf", 0640);
  SeatRun run;
  run.UpToTest();
  ASSERT_FALSE(run.Go());
  ExpectGoldenScreen(run.Screen(), "app_seat_time_factor");
  std::filesystem::remove(kSeatFile);
  SeatRun whole;
  whole.UpToTest().Press(keys::Enter, 5).Type("qzm");
  ASSERT_TRUE(whole.Go());
  const auto lines = JournalLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("time_factor":1.5,)"), std::string::npos) << lines[0];
}

TEST_F(SeatTest, AStationWithoutASeatsFolderKeepsNothing) {
  std::filesystem::remove("seats");
  SeatRun run;
  run.UpToTest().Press(keys::Enter, 5).Type("qzm");
  ASSERT_TRUE(run.Go());
  EXPECT_FALSE(std::filesystem::exists("seats"));
  EXPECT_EQ(Records(), 1u);
}

TEST_F(SeatTest, AFullDiskLeavesTheLastStateWholeAndTheTestGoesOn) {
  {
    SeatRun run;
    run.UpToTest().Press(keys::Enter);
    ASSERT_FALSE(run.Go());
  }
  const std::string before = ReadFileBytes(kSeatFile);
  FileCalls full = SystemFileCalls();
  full.pwrite = [](int, const void*, std::size_t, off_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  SeatRun resumed;
  resumed.Type("qzm").Press(keys::Enter, 4).Type("qzm");
  ASSERT_TRUE(resumed.Go(full));
  EXPECT_EQ(Records(), 1u);
  EXPECT_EQ(ReadFileBytes(kSeatFile), before);
  EXPECT_FALSE(std::filesystem::exists("seats/10.0.0.9.new"));
}

// The station ended (as by SIGKILL) at every call that writes the seat's
// state, then started again on the seat and taken through what it shows:
// every attempt that showed its first question ends as exactly one record
// and one journal line.
TEST_F(SeatTest, KilledAtEveryWriteNoAttemptVanishesAndNoneCountsTwice) {
  int killedAt = 0;
  for (int n = 1;; ++n) {
    std::filesystem::remove(kResultsFile);
    WriteFileBytes(std::string(kAnswerJournalFile), "");
    std::filesystem::remove_all("seats");
    std::filesystem::create_directory("seats");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int calls = 0;
      FileCalls dying = SystemFileCalls();
      const auto die = [&calls, n] {
        if (++calls == n) _exit(9);
      };
      const FileCalls& real = SystemFileCalls();
      dying.pwrite = [&](int fd, const void* data, std::size_t size, off_t at) {
        die();
        return real.pwrite(fd, data, size, at);
      };
      dying.fsync = [&](int fd) {
        die();
        return real.fsync(fd);
      };
      dying.rename = [&](int dirFd, const char* from, const char* to) {
        die();
        return real.rename(dirFd, from, to);
      };
      SeatRun run;
      run.UpToTest().Press(keys::Enter, 5).Type("qzm");
      _exit(run.Go(dying) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) break;
    ASSERT_EQ(WEXITSTATUS(status), 9);
    killedAt = n;
    // Started again: a test goes on after the code, a lock ends with it.
    std::string error;
    const auto state = ParseSeatState(ReadFileBytes(kSeatFile), error);
    // Killed after the lock (on its way to the farewell) the record is in
    // already.
    const bool begun =
        (state && (state->stage == SeatStage::Test || state->stage == SeatStage::Lock)) ||
        Records() > 0;
    SeatRun again;
    if (state && state->stage == SeatStage::Test) {
      again.Type("qzm").Press(keys::Enter,
                              kTestQuestions - static_cast<int>(state->answers.size()));
    }
    again.Type("qzm");
    if (!state || (state->stage != SeatStage::Test && state->stage != SeatStage::Lock)) {
      again.Press(keys::Esc);
    }
    ASSERT_TRUE(again.Go()) << "killed at write call " << n;
    EXPECT_EQ(Records(), begun ? 1u : 0u) << "killed at write call " << n;
    EXPECT_EQ(JournalLines().size(), begun ? 1u : 0u) << "killed at write call " << n;
  }
  // Nine states (menu, identification, five questions, the lock, the end),
  // each a write and a rename, and the lock's flush of the folder.
  EXPECT_EQ(killedAt, 9 * 2 + 1);
}

}  // namespace
}  // namespace exam
