// `examctl lab seats` and `lab seat`: the seats' states as the stations left
// them (damaged ones named), a reset that puts an interrupted test into the
// journal as abandoned, the time factor, names and seats turned off kept in
// station.conf; and the seats folder lab init makes and lab check checks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include "admin/lab/init_command.h"
#include "admin/lab/lab_check_command.h"
#include "admin/lab/labels_command.h"
#include "admin/lab/seats_command.h"
#include "admin/lab/secret_input.h"
#include "base/cp866.h"
#include "records/answer_journal.h"
#include "records/seat_state.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/hold_lock.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::HoldLock;

using exam::fixtures::ReadFileBytes;
using exam::fixtures::TempDir;
using exam::fixtures::WriteFileBytes;

// The status starts at -1, which no test here expects, so a run that never sets it cannot pass for
// a success or a refusal.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// A test stopped midway, shared by the tests of the listing and of the reset. Six questions are
// drawn and two are answered, the second ended with Esc, so the seat stands at question 3, and a
// reset has two questions to put into the journal.
SeatState Interrupted() {
  SeatState s;
  s.seat = "10.0.0.9";
  s.stage = SeatStage::Test;
  s.changed = 1788249600;
  s.surname = "IVANOV";
  s.group = "EL-12-99";
  s.test = 1;
  s.bank = "work1.dan";
  s.drawn = {0, 4, 7, 1, 6, 2};
  s.answers = {{4, 1, AnswerEnd::Answer, 3.5, 1}, {7, 0, AnswerEnd::Esc, 2, 0}};
  s.secondsLeft = 20;
  return s;
}

class LabSeatsTest : public ::testing::Test {
 protected:
  // Builds the lab by hand rather than with lab init, so these tests depend only on the seats
  // folder, the settings and the journal. The mode is set outright because the umask of the test
  // run would otherwise have a say in it.
  void SetUp() override {
    std::filesystem::create_directory(lab / "seats");
    WriteFileBytes(lab / "station.conf", FormatStationSettings(DefaultLockCodes()));
    chmod((lab / "station.conf").c_str(), 0640);
    // The journal starts empty, so whatever a test finds in it later was written by the command
    // under test.
    WriteFileBytes(lab / "answers.jsonl", "");
  }

  Outcome Seats() {
    std::ostringstream out, err;
    Outcome run;
    run.status = RunLabSeats(lab.Path(), out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  // Takes the request by value and fills in the folder itself, so a test names just the fields it
  // is about and the rest keep their defaults.
  Outcome Seat(LabSeatRequest request) {
    request.dir = lab.Path();
    std::ostringstream out, err;
    Outcome run;
    run.status = RunLabSeat(request, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  // Reads station.conf back from the disk at each call. A file that cannot be read fails the test
  // but still gives empty settings, because ASSERT cannot be used in a function that returns a
  // value and std::get would throw.
  StationSettings Settings() {
    auto read = ReadStationSettings(lab.Path());
    EXPECT_TRUE(std::holds_alternative<StationSettings>(read));
    return std::holds_alternative<StationSettings>(read) ? std::get<StationSettings>(read)
                                                         : StationSettings{};
  }

  TempDir lab;
};

TEST_F(LabSeatsTest, ListsEachSeatWithItsStateAndDamagedOnesWithTheReason) {
  WriteFileBytes(lab / "seats/10.0.0.9.seat", FormatSeatState(Interrupted()));
  // In a state's file name the colon of an address is written %3A, so this is the seat
  // lab-pc-07:tty1. The link must be reported by its target.
  symlink("/etc/passwd", (lab / "seats/lab-pc-07%3Atty1.seat").c_str());
  // The first line is right and the next is a terminal escape that clears the screen, so reading
  // stops where the seat's line should be.
  WriteFileBytes(lab / "seats/2001%3Adb8%3A%3A7.seat", "exam-station seat 1\n\x1b[2J");
  ASSERT_EQ(Seat({.seat = "10.0.0.9", .name = "Ряд 2, место 3"}).status, 0);
  // This seat has a setting in station.conf and no state file; it must be listed all the same.
  ASSERT_EQ(Seat({.seat = "10.0.0.20", .time = "1.5"}).status, 0);
  const Outcome run = Seats();
  EXPECT_EQ(run.status, 1);  // damaged states to look at
  EXPECT_NE(run.out.find("Ряд 2, место 3 (10.0.0.9)\n  test interrupted at question 3, since "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  IVANOV, EL-12-99, test 1\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("lab-pc-07:tty1\n  damaged: it is a symbolic link to /etc/passwd\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("2001:db8::7\n  damaged: no \"seat\" where expected"), std::string::npos)
      << run.out;
  // The reason for the damage may quote the file, but the raw escape byte must never reach the
  // supervisor's terminal.
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_NE(run.out.find("10.0.0.20\n  no state yet\n  time factor 1.5\n"), std::string::npos)
      << run.out;
}

// A test whose station still holds the seat is going on, not interrupted.
TEST_F(LabSeatsTest, ATestOnASeatAStationHoldsIsGoingOn) {
  WriteFileBytes(lab / "seats/10.0.0.9.seat", FormatSeatState(Interrupted()));
  WriteFileBytes(lab / "seats/10.0.0.9.lock", "");
  const int fd = open((lab / "seats/10.0.0.9.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // HoldLock gives back the pid of the process that holds the lock; the test has to end that
  // process itself.
  const pid_t station = HoldLock(fd);
  ASSERT_GT(station, 0);
  // The listing is taken while the lock is held and checked only after the holder is gone, so a
  // failed check leaves no process behind.
  const Outcome run = Seats();
  kill(station, SIGKILL);
  // Waits until the holder has really ended. Without this the second listing could still find the
  // seat held and call the test a running one.
  waitpid(station, nullptr, 0);
  close(fd);
  EXPECT_NE(run.out.find("10.0.0.9\n  in a test, at question 3, since "), std::string::npos)
      << run.out;
  // The state file has not changed since the first listing; the lock alone turns a test going on
  // into an interrupted one.
  EXPECT_NE(Seats().out.find("10.0.0.9\n  test interrupted at question 3, since "),
            std::string::npos);
}

TEST_F(LabSeatsTest, AResetPutsTheInterruptedAttemptInTheJournalAsAbandoned) {
  WriteFileBytes(lab / "seats/10.0.0.9.seat", FormatSeatState(Interrupted()));
  // The name has to be in station.conf first, since the reset below finds the seat by it.
  ASSERT_EQ(Seat({.seat = "10.0.0.9", .name = "Ряд 2"}).status, 0);
  // By its name, as by its address.
  const Outcome run = Seat({.seat = "Ряд 2", .reset = true});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Seat 10.0.0.9 starts at the menu again."), std::string::npos);
  std::string error;
  // The reset leaves a readable state at the menu stage rather than removing the file.
  const auto state = ParseSeatState(ReadFileBytes(lab / "seats/10.0.0.9.seat"), error);
  ASSERT_TRUE(state) << error;
  EXPECT_EQ(state->stage, SeatStage::Menu);
  JournalError journalError;
  const auto line = ParseJournalLine(ReadFileBytes(lab / "answers.jsonl"), journalError);
  ASSERT_TRUE(line) << static_cast<int>(journalError.fault);
  EXPECT_EQ(line->record, RecordState::Abandoned);
  // Only the two answered questions go into the record, not the four drawn ones that were never
  // reached.
  EXPECT_EQ(line->questions.size(), 2u);
  EXPECT_EQ(line->mark, 1);
}

TEST_F(LabSeatsTest, AResetIsRefusedWhileAStationRunsOnTheSeat) {
  WriteFileBytes(lab / "seats/10.0.0.9.seat", FormatSeatState(Interrupted()));
  const int fd = open((lab / "seats/10.0.0.9.lock").c_str(), O_RDWR | O_CREAT, 0660);
  // Held by another process, as a station on the seat holds it.
  const pid_t holder = HoldLock(fd);
  const Outcome run = Seat({.seat = "10.0.0.9", .reset = true});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a station is running on seat 10.0.0.9"), std::string::npos) << run.err;
  // The refusal has to come before the journal is touched, or a test still going on would be
  // recorded as abandoned.
  EXPECT_EQ(ReadFileBytes(lab / "answers.jsonl"), "");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(fd);
}

TEST_F(LabSeatsTest, TimeNamesAndSeatsOffAreKeptInStationConfWithCodesAndLabels) {
  // One label is set before the seat commands and one after them. Both kinds of command write the
  // same station.conf, so each must carry over what the other put there.
  ASSERT_EQ(RunLabelsSet(lab.Path(), 9, "Зачёт", std::cout, std::cerr), 0);
  const Outcome time = Seat({.seat = "lab-pc-07:tty1", .time = "1.5"});
  ASSERT_EQ(time.status, 0) << time.err;
  EXPECT_EQ(time.out,
            "Seat lab-pc-07:tty1 gives its next tests 60 seconds per question (1.5 x 40).\n");
  ASSERT_EQ(Seat({.seat = "10.0.0.1", .off = true}).status, 0);
  ASSERT_EQ(RunLabelsSet(lab.Path(), 10, "Экзамен", std::cout, std::cerr), 0);
  const StationSettings settings = Settings();
  // The factor is kept as a whole percentage: 1.5 becomes 150, and 40 seconds become 60.
  EXPECT_EQ(SeatSettingOf(settings.seats, "lab-pc-07:tty1").timePercent, 150);
  EXPECT_TRUE(SeatSettingOf(settings.seats, "10.0.0.1").off);
  // Label number 9 is kept at index 0, in the encoding that Cp gives.
  EXPECT_EQ(settings.labels[0], Cp("Зачёт"));
  // The supervisor's code from SetUp must still match after four commands have changed the file.
  EXPECT_TRUE(CodeMatches("QZM", settings.codes.supervisor1Hash));

  // Status 64 is a usage error: a factor out of range, a request that changes nothing, and an
  // address with a space in it.
  EXPECT_EQ(Seat({.seat = "lab-pc-07:tty1", .time = "4"}).status, 64);
  EXPECT_EQ(Seat({.seat = "lab-pc-07:tty1"}).status, 64);
  EXPECT_EQ(Seat({.seat = "two words", .time = "2"}).status, 64);
  // A factor of 1 and a seat turned on are the defaults, so both entries disappear instead of
  // staying as empty ones.
  ASSERT_EQ(Seat({.seat = "lab-pc-07:tty1", .time = "1"}).status, 0);
  ASSERT_EQ(Seat({.seat = "10.0.0.1", .on = true}).status, 0);
  EXPECT_TRUE(Settings().seats.empty());
}

TEST(LabSeatsDirTest, LabInitMakesItAndLabCheckSaysHowToAddItToALabMadeBefore) {
  TempDir banks;
  // The bank comes from the build folder, so it must have been built before this test runs.
  banks.Write("work1.dan",
              ReadFileBytes(std::filesystem::path(EXAM_BINARY_DIR) / "banks" / "work1.dan"));
  TempDir parent;
  LabInitRequest request;
  request.dir = parent / "lab";
  request.banks = banks.Path();
  request.defaultCodes = true;
  // The input is empty: with the default codes asked for, lab init has to finish without reading a
  // code from it.
  std::istringstream in;
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  ASSERT_EQ(RunLabInit(request, input, out, err), 0) << err.str();
  struct stat st {};
  // lstat does not follow links, so a link to a folder would not pass for the folder itself.
  ASSERT_EQ(lstat((parent / "lab/seats").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Owner and group have full access and others none; the set-group-ID bit gives files made here
  // the folder's group, whichever user makes them.
  EXPECT_EQ(st.st_mode & 07777, 02770u);
  EXPECT_EQ(out.str().find("/seats: note: missing"), std::string::npos) << out.str();

  // A link where the folder belongs is refused before anything changes.
  std::filesystem::remove(parent / "lab/seats");
  std::filesystem::create_directory_symlink("/tmp", parent / "lab/seats");
  // This mode is a marker: if the refused run set the lab's modes before it met the link, the 0600
  // would be gone below.
  chmod((parent / "lab/student.rez").c_str(), 0600);
  // Even a forced run has to stop at the link.
  request.force = true;
  std::ostringstream again, againErr;
  EXPECT_EQ(RunLabInit(request, input, again, againErr), 1);
  EXPECT_NE(againErr.str().find("/seats is a symbolic link to /tmp, where the seats' folder "
                                "belongs"),
            std::string::npos)
      << againErr.str();
  ASSERT_EQ(lstat((parent / "lab/student.rez").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // Removes the link itself and leaves /tmp alone, so the folder is now simply missing.
  std::filesystem::remove(parent / "lab/seats");
  std::ostringstream checked, checkErr;
  RunLabCheck(LabCheckRequest{parent / "lab", std::nullopt}, checked, checkErr);
  EXPECT_NE(checked.str().find("/seats: note: missing: the stations keep no seat states"),
            std::string::npos)
      << checked.str();
  // The match stops before the group's name, which can differ between machines.
  EXPECT_NE(checked.str().find("install -d -o root -g "), std::string::npos) << checked.str();
}

}  // namespace
}  // namespace exam::admin
