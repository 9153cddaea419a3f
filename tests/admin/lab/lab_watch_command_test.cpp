// `examctl lab watch --once`: the same view as the live one, printed once
// as a table or its rows as CSV, with the exit status scripts read.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "admin/examctl_run.h"
#include "admin/lab/watch_command.h"
#include "records/seat_state.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::WriteFileBytes;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The moment the seats are shown at.
const long long kNow = static_cast<long long>(std::time(nullptr));

// Writes the state of a seat that last changed the given number of seconds before kNow. An empty
// surname stands for a seat without a student, which then has no group and no test either.
void PutSeat(const TempDir& lab, const std::string& address, SeatStage stage,
             const std::string& surname, long long ago) {
  SeatState state;
  state.seat = address;
  state.stage = stage;
  state.changed = kNow - ago;
  state.surname = surname;
  state.group = surname.empty() ? "" : "ИС-21";
  state.test = surname.empty() ? 0 : 2;
  state.bank = "work2.dan";
  // Six questions are drawn, yet the view counts a test of five, as in "question 1 of 5".
  state.drawn = {0, 1, 2, 3, 4, 5};
  state.mark = 3.5;
  state.secondsLeft = 40;
  if (stage == SeatStage::Lock) {
    // Five answers worth 0.7 each make up the mark of 3.5 set above.
    for (int p = 1; p <= 5; ++p) state.answers.push_back(JournalQuestion{p, 1, {}, 3, 0.7});
    state.record = SeatWrite::Written;
    state.date = "01-04-2027";
  }
  // The file's name is derived from the address by SeatFileStem, because an address may hold
  // characters that are escaped in file names.
  WriteFileBytes(lab / "seats" / (SeatFileStem(address) + ".seat"), FormatSeatState(state));
}

struct WatchRun {
  int status = -1;
  std::string out, err;
};

// Always asks for the single view, since the live one needs a terminal. By default it prints the
// table and uses no class list.
WatchRun Watch(const TempDir& lab, bool csv = false, std::optional<std::string> roster = {}) {
  LabWatchRequest request;
  request.dir = lab.Path();
  request.once = true;
  request.csv = csv;
  request.roster = std::move(roster);
  request.now = kNow;
  std::ostringstream out, err;
  WatchRun run;
  run.status = RunLabWatch(request, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

class LabWatchCommandTest : public ::testing::Test {
 protected:
  // The command refuses a lab that has no seats folder, so every test starts with one.
  void SetUp() override { std::filesystem::create_directory(lab / "seats"); }
  TempDir lab;
};

TEST_F(LabWatchCommandTest, ALabAtPeacePrintsItsSeatsAndExitsWithZero) {
  PutSeat(lab, "10.0.0.9", SeatStage::End, "", 100);
  PutSeat(lab, "10.0.0.10", SeatStage::Lock, "ИВАНОВ", 65);
  const WatchRun run = Watch(lab);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Seats of " + lab.Path().string() + " at ")) << run.out;
  EXPECT_TRUE(Has(run.out, "2 seats: 1 at the lock, 1 finished\n\nNothing needs the supervisor.\n"))
      << run.out;
  // Seats are ordered by number, 9 before 10, and not as text. Columns are padded by characters
  // and not bytes, or the Cyrillic names would shift the rest. The ages are minutes and seconds:
  // 100 becomes 1:40 and 65 becomes 1:05.
  EXPECT_TRUE(Has(run.out,
                  "\nSeat       State                    Student  Group  Test  Since\n"
                  "10.0.0.9   ended                                           1:40\n"
                  "10.0.0.10  locked, 3.5, no station  ИВАНОВ   ИС-21     2   1:05\n"))
      << run.out;
}

TEST_F(LabWatchCommandTest, ASeatThatNeedsTheSupervisorOrADamagedStateExitsWithOne) {
  PutSeat(lab, "10.0.0.9", SeatStage::Test, "ИВАНОВ", 5);  // no station holds it
  const WatchRun interrupted = Watch(lab);
  EXPECT_EQ(interrupted.status, 1) << interrupted.out;
  EXPECT_TRUE(Has(interrupted.out,
                  "Needs the supervisor:\n  10.0.0.9: ИВАНОВ (ИС-21), test 2, "
                  "interrupted at question 1 of 5"))
      << interrupted.out;
  std::filesystem::remove(lab / "seats" / "10.0.0.9.seat");
  // The address is readable here and the damage comes after it; the escape sequence must not get
  // through to the output.
  WriteFileBytes(lab / "seats" / "10.0.0.9.seat", "exam-station seat 1\nseat 10.0.0.9\n\x1b[2J");
  const WatchRun damaged = Watch(lab);
  EXPECT_EQ(damaged.status, 1) << damaged.out;
  EXPECT_TRUE(Has(damaged.out, "10.0.0.9  damaged: ")) << damaged.out;
  EXPECT_FALSE(Has(damaged.out, "\x1b")) << damaged.out;
}

TEST_F(LabWatchCommandTest, TheRowsAsCsvForASpreadsheet) {
  // A spreadsheet would take a cell that starts with an equals sign for a formula, so an
  // apostrophe is expected in front of it.
  PutSeat(lab, "10.0.0.10", SeatStage::Lock, "=ИВАНОВ", 65);
  PutSeat(lab, "10.0.0.9", SeatStage::Menu, "", 3);
  const WatchRun run = Watch(lab, true);
  EXPECT_EQ(run.status, 0) << run.err;
  // The byte order mark lets spreadsheets recognise UTF-8. Ages are plain seconds here, cells with
  // commas are quoted, and the seat at the menu shows no mark although its state file holds one.
  EXPECT_EQ(
      run.out,
      "\xEF\xBB\xBFSeat,Address,State,Details,Student,Group,Test,Mark,Since (s),Needs the "
      "supervisor\r\n"
      "10.0.0.9,10.0.0.9,no station,no station,,,,,3,no\r\n"
      "10.0.0.10,10.0.0.10,at the lock,\"locked, 3.5, no station\",\"'=ИВАНОВ\",ИС-21,2,3.5,65,"
      "no\r\n");
}

TEST_F(LabWatchCommandTest, AClassListAddsWhoHasNotStarted) {
  // One letter short of Белова on the list: near enough to suggest her, not to count her as
  // started, so she stays among the two who have not.
  PutSeat(lab, "10.0.0.10", SeatStage::Lock, "БЕЛВА", 65);
  lab.Write("class.csv", "Фамилия,Имя,Группа\nБелова,Анна,ИС-21\nОрлова,Вера,ИС-21\n");
  const WatchRun run = Watch(lab, false, (lab / "class.csv").string());
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.out,
                  "10.0.0.10: БЕЛВА (ИС-21) is not on the class list; did you mean "
                  "Белова Анна (ИС-21)?"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "\nNot started (2): Белова Анна (ИС-21), Орлова Вера (ИС-21)\n"))
      << run.out;
}

TEST_F(LabWatchCommandTest, ALabWithoutSeatsOrALiveViewWithoutATerminalIsRefused) {
  std::filesystem::remove(lab / "seats");
  const WatchRun noSeats = Watch(lab);
  // Status 2 is a lab that cannot be shown; 64, below, is a wrong use of the command.
  EXPECT_EQ(noSeats.status, 2);
  EXPECT_TRUE(Has(noSeats.err, "lab init makes it")) << noSeats.err;
  std::filesystem::create_directory(lab / "seats");
  const auto live = fixtures::Examctl(lab, "lab watch .");
  EXPECT_EQ(live.status, 64) << live.err;
  EXPECT_TRUE(Has(live.err, "lab watch needs a terminal")) << live.err;
}

TEST_F(LabWatchCommandTest, ExamctlPrintsTheViewOnceInTheUsersLanguage) {
  PutSeat(lab, "10.0.0.10", SeatStage::Lock, "ИВАНОВ", 65);
  // The program takes the time from its own clock here, so the age of the seat is left out of the
  // comparison.
  const auto once = fixtures::Examctl(lab, "lab watch . --once");
  EXPECT_EQ(once.status, 0) << once.err;
  EXPECT_TRUE(Has(once.out, "10.0.0.10  locked, 3.5, no station")) << once.out;
}

}  // namespace
}  // namespace exam::admin
