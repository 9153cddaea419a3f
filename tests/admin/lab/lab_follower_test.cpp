// lab watch following a lab on this machine's disk: every seat read, the
// damaged ones named, a station's hold seen and its end, the changes that
// inotify tells and those a share's timer finds, today's records read on
// as they are appended, and nothing written.
#include "admin/lab/lab_follower.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <sstream>

#include "base/cp866.h"
#include "records/result_record.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::WriteFileBytes;

// Plays the station's part in a temporary lab directory and checks what LabFollower reports about
// it. The fixture's helpers write seat files and result records, and a forked child holds a seat's
// lock. A test opens the follower through Follow, takes a first full look with Refresh(true),
// changes something on disk, then either waits on the inotify descriptor and calls Refresh(false),
// or calls Refresh(true) again. Refresh and CheckHolds return whether anything changed; Seats and
// Records give the picture after it. Tests share no state, as the fixture makes a new lab for
// each.
long long Now() { return static_cast<long long>(std::time(nullptr)); }

// Uses the machine's local date, not UTC, so a record counts as today's by the local calendar. The
// fifth of March gives 03-05 and the year: ten characters and the closing null, which fit the 16
// bytes.
std::string DateText(long long seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

class LabFollowerTest : public ::testing::Test {
 protected:
  // PutSeat writes into seats, and Open refuses a lab that lacks it, as the last test shows.
  void SetUp() override { std::filesystem::create_directory(lab / "seats"); }

  // Replaces a seat's state as a station does: a new file renamed over it.
  void PutSeat(const std::string& address, SeatStage stage, const std::string& surname = "") {
    SeatState state;
    state.seat = address;
    state.stage = stage;
    state.changed = Now();
    state.surname = surname;
    // Surname and group are filled or empty together, so a seat without a student carries neither.
    state.group = surname.empty() ? "" : "ИС-21";
    state.test = stage == SeatStage::Menu ? 0 : 2;
    state.bank = "work2.dan";
    state.drawn = {0, 1, 2, 3, 4, 5};
    const std::filesystem::path file = lab / "seats" / (SeatFileStem(address) + ".seat");
    // The new text is written under another name in the same directory, and the rename swaps it in
    // at one stroke. A reader thus finds the old state or the whole new one, not a part.
    WriteFileBytes(file.string() + ".new", FormatSeatState(state));
    std::filesystem::rename(file.string() + ".new", file);
  }

  // O_APPEND puts the record at the file's end whatever was there, and O_CREAT makes the file for
  // the first one. A failed ASSERT leaves this helper but not the test that called it.
  void AppendRecord(const std::string& surname, int test, long long when) {
    const std::string record =
        FormatResultRecord(Utf8ToCp866(surname), Utf8ToCp866("ИС-21"), test, 4, DateText(when));
    const int fd = open((lab / "student.rez").c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    close(fd);
  }

  // Returns null when Open fails, after reporting its message, so callers assert the pointer
  // before using it.
  std::unique_ptr<LabFollower> Follow(bool notify) {
    std::ostringstream err;
    auto follower = LabFollower::Open(lab.Path(), notify, err);
    EXPECT_TRUE(follower) << err.str();
    return follower;
  }

  // The result points into the vector passed in. Callers keep what Seats() returned in a local
  // variable, or the pointer would outlive its seat.
  static const SeatSight* Find(const std::vector<SeatSight>& seats, const std::string& address) {
    const auto found = std::find_if(seats.begin(), seats.end(),
                                    [&](const SeatSight& s) { return s.address == address; });
    return found == seats.end() ? nullptr : &*found;
  }

  // Waits, as a live view does, until inotify has something to say.
  static bool Told(const LabFollower& follower) {
    pollfd wait{follower.NotifyFd(), POLLIN, 0};
    // The limit of ten seconds turns a change that is not told into a failed test instead of a
    // hang; a timeout gives 0 and an error -1, and both count as not told.
    return poll(&wait, 1, 10'000) == 1;
  }

  TempDir lab;
};

// A child process holding a seat's lock as a station does, until it is
// told to let go.
class HoldingStation {
 public:
  // A separate process is needed because fcntl record locks belong to a process: a lock taken by
  // the test itself would not conflict with the follower's own look at it.
  explicit HoldingStation(const std::filesystem::path& lockFile) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(release_), 0);
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT, 0660);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      // F_SETLK does not wait, so a lock held elsewhere is reported as 'n' instead of blocking the
      // child.
      const char ok = fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      (void)!write(ready[1], &ok, 1);
      // The child sleeps here with the lock held until End writes a byte. It has its own copy of
      // the pipe's write end, so closing the parent's end alone would not wake it.
      char byte = 0;
      (void)!read(release_[0], &byte, 1);
      // _exit keeps the child from running the parent's destructors and the rest of the tests.
      _exit(0);
    }
    char ok = 0;
    // Waits for the child's answer, so the lock is in place when the constructor returns.
    EXPECT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    close(ready[0]);
    close(ready[1]);
  }
  // The kernel drops the lock when the child exits, and waitpid returns after that, so the next
  // check finds it free. Setting pid_ to -1 makes a second call, such as the destructor's, do
  // nothing.
  void End() {
    if (pid_ <= 0) return;
    (void)!write(release_[1], "x", 1);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  ~HoldingStation() {
    // Must come before the closes, as End writes to release_[1].
    End();
    close(release_[0]);
    close(release_[1]);
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

TEST_F(LabFollowerTest, EverySeatIsReadTheDamagedNamedAndTheConfsSeatsAdded) {
  PutSeat("10.0.0.9", SeatStage::Menu);
  PutSeat("2001:db8::7", SeatStage::Test, "ИВАНОВ");
  WriteFileBytes(lab / "seats" / "10.0.0.3.seat", "exam-station seat 1\nseat 10.0.0.3\nstage ?\n");
  // Opening a FIFO to read normally waits for a writer, and there is none here: a follower that
  // did so would hang.
  ASSERT_EQ(mkfifo((lab / "seats" / "10.0.0.4.seat").c_str(), 0660), 0);
  // The link leads to a file that exists, so following it would find text; the seat must be named
  // damaged instead.
  std::filesystem::create_symlink("/etc/passwd", lab / "seats" / "10.0.0.5.seat");
  WriteFileBytes(lab / "station.conf",
                 FormatStationSettings(DefaultLockCodes(), {},
                                       {SeatSetting{"10.0.0.9", Cp("Ряд 1, место 1")},
                                        SeatSetting{"10.0.0.77", Cp("Ряд 3, место 7")},
                                        SeatSetting{"10.0.0.78", "", true}}));
  const auto follower = Follow(true);
  ASSERT_TRUE(follower);
  EXPECT_TRUE(follower->Refresh(true, Now()));
  EXPECT_EQ(follower->SettingsProblem(), "");
  const auto seats = follower->Seats();
  ASSERT_EQ(seats.size(), 6u);
  ASSERT_TRUE(Find(seats, "10.0.0.9"));
  EXPECT_EQ(Find(seats, "10.0.0.9")->name, "Ряд 1, место 1");
  ASSERT_TRUE(Find(seats, "2001:db8::7"));
  ASSERT_TRUE(Find(seats, "2001:db8::7")->state) << Find(seats, "2001:db8::7")->damage;
  EXPECT_EQ(Find(seats, "2001:db8::7")->state->surname, "ИВАНОВ");
  for (const char* damaged : {"10.0.0.3", "10.0.0.4", "10.0.0.5"}) {
    ASSERT_TRUE(Find(seats, damaged)) << damaged;
    EXPECT_FALSE(Find(seats, damaged)->state) << damaged;
    EXPECT_NE(Find(seats, damaged)->damage, "") << damaged;
  }
  // A seat known from the settings alone has no state and no damage; the empty damage tells it
  // from a seat whose file could not be read.
  ASSERT_TRUE(Find(seats, "10.0.0.77"));
  EXPECT_FALSE(Find(seats, "10.0.0.77")->state);
  EXPECT_EQ(Find(seats, "10.0.0.77")->damage, "");
  // Read again, nothing has changed.
  EXPECT_FALSE(follower->Refresh(true, Now()));
}

TEST_F(LabFollowerTest, AStationsHoldIsSeenWithoutTakingItAndItsEndToo) {
  PutSeat("10.0.0.9", SeatStage::Menu);
  HoldingStation station(lab / "seats" / "10.0.0.9.lock");
  const auto follower = Follow(true);
  ASSERT_TRUE(follower);
  follower->Refresh(true, Now());
  EXPECT_TRUE(follower->Seats()[0].held);
  // Nothing has changed since Refresh, so the answer is false although the seat is still held.
  EXPECT_FALSE(follower->CheckHolds());
  station.End();
  // No Refresh comes between: CheckHolds by itself updates the held flag that Seats returns.
  EXPECT_TRUE(follower->CheckHolds());
  EXPECT_FALSE(follower->Seats()[0].held);
}

TEST_F(LabFollowerTest, OnThisDiskInotifyTellsWhichSeatChanged) {
  PutSeat("10.0.0.9", SeatStage::Menu);
  PutSeat("10.0.0.10", SeatStage::Menu);
  const auto follower = Follow(true);
  ASSERT_TRUE(follower);
  ASSERT_GE(follower->NotifyFd(), 0);
  follower->Refresh(true, Now());
  PutSeat("10.0.0.10", SeatStage::Test, "ПЕТРОВ");
  // PutSeat has returned by now, so both the write of the .new file and the rename are done before
  // Refresh reads the events.
  ASSERT_TRUE(Told(*follower));
  EXPECT_TRUE(follower->Refresh(false, Now()));
  const auto seats = follower->Seats();
  const SeatSight* changed = Find(seats, "10.0.0.10");
  ASSERT_TRUE(changed && changed->state);
  EXPECT_EQ(changed->state->stage, SeatStage::Test);
  // A seat whose file goes, goes.
  std::filesystem::remove(lab / "seats" / "10.0.0.9.seat");
  ASSERT_TRUE(Told(*follower));
  EXPECT_TRUE(follower->Refresh(false, Now()));
  EXPECT_EQ(follower->Seats().size(), 1u);
}

TEST_F(LabFollowerTest, OnAShareEveryFileIsLookedAtAgain) {
  PutSeat("10.0.0.9", SeatStage::Menu);
  const auto follower = Follow(false);
  ASSERT_TRUE(follower);
  // Without inotify there is no descriptor to wait on, so the test goes straight to Refresh(true),
  // which must find both the changed seat and the new one.
  EXPECT_EQ(follower->NotifyFd(), -1);
  follower->Refresh(true, Now());
  PutSeat("10.0.0.9", SeatStage::Identification);
  PutSeat("10.0.0.11", SeatStage::Menu);
  EXPECT_TRUE(follower->Refresh(true, Now()));
  const auto seats = follower->Seats();
  ASSERT_EQ(seats.size(), 2u);
  ASSERT_TRUE(Find(seats, "10.0.0.9") && Find(seats, "10.0.0.9")->state);
  EXPECT_EQ(Find(seats, "10.0.0.9")->state->stage, SeatStage::Identification);
}

TEST_F(LabFollowerTest, TodaysRecordsAreReadOnAsTheyAreAppendedAndALineOnlyWhenWhole) {
  // Taken once, so the records' dates and the day given to Refresh agree even if midnight passes
  // during the test.
  const long long now = Now();
  // Two days back, not one: on a day of 25 hours, 24 hours before 23:30 is 00:30 of the same date,
  // and the record would count as today's.
  AppendRecord("СТАРОВ", 1, now - 2 * 86400);
  AppendRecord("ИВАНОВ", 1, now);
  const auto follower = Follow(true);
  ASSERT_TRUE(follower);
  follower->Refresh(true, now);
  ASSERT_EQ(follower->Records().size(), 1u);
  EXPECT_EQ(follower->Records()[0].surname, "ИВАНОВ");
  // A record half written: nothing yet; then the rest of it.
  const std::string record =
      FormatResultRecord(Utf8ToCp866("ПЕТРОВ"), Utf8ToCp866("ИС-21"), 2, 3, DateText(now));
  const int fd = open((lab / "student.rez").c_str(), O_WRONLY | O_APPEND);
  // The first 30 bytes hold no line end, so the follower must report no record yet and still not
  // lose them.
  ASSERT_EQ(write(fd, record.data(), 30), 30);
  ASSERT_TRUE(Told(*follower));
  follower->Refresh(false, now);
  EXPECT_EQ(follower->Records().size(), 1u);
  ASSERT_EQ(write(fd, record.data() + 30, record.size() - 30),
            static_cast<ssize_t>(record.size() - 30));
  close(fd);
  ASSERT_TRUE(Told(*follower));
  // The rest completes the line, and the record must come out whole although its bytes arrived in
  // two parts.
  EXPECT_TRUE(follower->Refresh(false, now));
  ASSERT_EQ(follower->Records().size(), 2u);
  EXPECT_EQ(follower->Records()[1].surname, "ПЕТРОВ");
  EXPECT_EQ(follower->Records()[1].test, 2);
}

TEST_F(LabFollowerTest, FollowingALabWritesNothingInIt) {
  PutSeat("10.0.0.9", SeatStage::Test, "ИВАНОВ");
  AppendRecord("ИВАНОВ", 1, Now());
  // Describes each entry by path, size, the nanoseconds of its last change and mode. lstat looks
  // at a link itself, and the sort is needed because directory order is not fixed.
  const auto listing = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(lab.Path())) {
      struct stat st {};
      lstat(entry.path().c_str(), &st);
      names.push_back(entry.path().string() + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto before = listing();
  for (const bool notify : {true, false}) {
    const auto follower = Follow(notify);
    ASSERT_TRUE(follower);
    follower->Refresh(true, Now());
    // PutSeat makes no .lock file, so a check that created one would show as a new name in the
    // second listing.
    follower->CheckHolds();
  }
  EXPECT_EQ(listing(), before);
}

TEST_F(LabFollowerTest, ALabWithoutSeatsIsRefusedWithTheWayToMakeThem) {
  // Works because this test put no seat there: remove fails on a directory that is not empty.
  std::filesystem::remove(lab / "seats");
  std::ostringstream err;
  EXPECT_FALSE(LabFollower::Open(lab.Path(), true, err));
  EXPECT_NE(err.str().find("lab init makes it"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace exam::admin
