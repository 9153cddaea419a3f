// A seat in a real terminal: the station hung up on at the lock and during
// a test, started again on the same seat (the SSH client's address), the
// test resumed with a supervisor's code, a second seat unaffected, and the
// station killed (SIGKILL) at moments of a test with every attempt
// accounted for afterwards.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "records/answer_journal.h"
#include "records/seat_state.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using fixtures::ReadFileBytes;
using fixtures::TempDir;
using fixtures::WriteFileBytes;

const std::string kLockLine = "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ";
const std::string kFarewell = "Желаю Вам Счастья !  ПЭВМ ";

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SeatE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = FindBuiltProgram("exam-station");
    if (!program_) GTEST_SKIP() << "exam-station is not built under " << EXAM_BINARY_DIR;
    std::filesystem::create_directory(dir / "seats");
    WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
    WriteFileBytes(dir / "answers.jsonl", "");
  }

  // The station on the seat of an SSH client at address.
  std::unique_ptr<PtySession> Start(const std::string& address) {
    PtyOptions options(program_->string());
    options.workingDirectory = dir.Path();
    SetVariable(options.environment, "SSH_CONNECTION", address + " 50122 10.0.0.1 22");
    return std::make_unique<PtySession>(options);
  }

  // Ends the station as closing its terminal window does.
  static void HangUp(PtySession& session) {
    kill(session.Pid(), SIGHUP);
    session.WaitForExit();
  }

  std::optional<SeatState> State(const std::string& file = "10.0.0.9.seat") const {
    std::string error;
    return ParseSeatState(ReadFileBytes(dir / "seats" / file), error);
  }

  TempDir dir;

 private:
  std::optional<std::filesystem::path> program_;
};

TEST_F(SeatE2eTest, HangUpsInATestAndAtTheLockComeBackOnTheSameSeatOnly) {
  auto first = Start("10.0.0.9");
  StartTestAtTheMenu(*first);
  AnswerFirstAt(*first, 1);
  AnswerFirstAt(*first, 2);
  first->WaitForText(3, 34, "╡ ВОПРОС 3 ╞");
  HangUp(*first);
  EXPECT_FALSE(std::filesystem::exists(dir / "student.rez"));

  // The same seat: the test waits for a supervisor; then goes on at 3.
  auto again = Start("10.0.0.9");
  again->WaitForScreenText("Тест 1 (work1.dan), остановлен на вопросе 3 из 5");
  ExpectGoldenDump(*again, "seat_resume");
  again->SendText("qzm");
  for (int position = 3; position <= 5; ++position) AnswerFirstAt(*again, position);
  again->WaitForText(13, 17, kLockLine);
  HangUp(*again);

  // Another seat starts at the menu, whatever this one left.
  auto other = Start("10.0.0.10");
  other->WaitForText(16, 20, "        Тест к главе 12");

  auto locked = Start("10.0.0.9");
  locked->WaitForText(13, 17, kLockLine);
  EXPECT_TRUE(locked->TextAt(11, 25, "Ваша оценка - 2.50 бала(ов)"));
  locked->SendText("qzm");
  locked->WaitForText(1, 1, kFarewell);
  EXPECT_EQ(locked->WaitForExit(), 0);
  other->SendKey(PtyKey::Esc);
  other->WaitForText(1, 1, kFarewell);

  EXPECT_EQ(Count(ReadFileBytes(dir / "student.rez"), "\r\n"), 1u);
  const std::string journal = ReadFileBytes(dir / "answers.jsonl");
  EXPECT_EQ(Count(journal, "\n"), 1u);
  EXPECT_NE(journal.find("\"resumed\":["), std::string::npos) << journal;
  EXPECT_EQ(State()->stage, SeatStage::End);
}

// SIGKILL at moments through a test (each round on a fresh lab), then the
// station started again on the seat and taken through what it shows.
TEST_F(SeatE2eTest, KilledAnywhereInATestEveryAttemptEndsAsOneRecord) {
  // The moment of the kill: after that many answers (5: at the lock). The
  // moments in between, and those of every write, are the app tests' kill
  // loop over the file calls.
  for (const int answered : {0, 2, 5}) {
    std::filesystem::remove(dir / "student.rez");
    WriteFileBytes(dir / "answers.jsonl", "");
    std::filesystem::remove_all(dir / "seats");
    std::filesystem::create_directory(dir / "seats");
    {
      auto station = Start("10.0.0.9");
      StartTestAtTheMenu(*station);
      for (int position = 1; position <= answered; ++position) AnswerFirstAt(*station, position);
      if (answered < 5) {
        station->WaitForText(3, 34, "╡ ВОПРОС " + std::to_string(answered + 1) + " ╞");
      } else {
        station->WaitForText(13, 17, kLockLine);
      }
      kill(station->Pid(), SIGKILL);
      station->WaitForExit();
    }
    const auto state = State();
    ASSERT_TRUE(state) << "round " << answered;
    auto again = Start("10.0.0.9");
    if (answered < 5) {
      ASSERT_EQ(state->stage, SeatStage::Test) << "round " << answered;
      again->WaitForScreenText("ТЕСТ ПРЕРВАН");
      again->SendText("qzm");
      for (int position = answered + 1; position <= 5; ++position) AnswerFirstAt(*again, position);
    }
    again->WaitForText(13, 17, kLockLine);
    again->SendText("qzm");
    again->WaitForText(1, 1, kFarewell);
    EXPECT_EQ(Count(ReadFileBytes(dir / "student.rez"), "\r\n"), 1u) << "round " << answered;
    EXPECT_EQ(Count(ReadFileBytes(dir / "answers.jsonl"), "\n"), 1u) << "round " << answered;
  }
}

}  // namespace
}  // namespace exam::e2e
