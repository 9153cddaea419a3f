/*
 * Appends single records to student.rez and single lines to answers.jsonl, and checks the bytes,
 * the reported state and what a failure leaves behind. Failures are made in two ways: with real
 * obstacles, such as a directory, /dev/full, an immutable file or a size limit, and by replacing
 * entries of the FileCalls table passed to the append. The state reported is compared with the
 * file's content, because the station tells people what was stored. The last test starts many
 * processes on the real clock, since the locks between stations can be tried out only between real
 * writers.
 */
#include "app/record_append.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/answer_journal_append.h"
#include "app/result_window.h"
#include "app/results_lock_wait.h"
#include "app_test_support.h"
#include "base/cp866.h"
#include "console/scripted_backend.h"
#include "records/answer_journal.h"
#include "support/file_fixture.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "ui/desk.h"

namespace exam {
namespace {

using fixtures::Immutable;
using fixtures::kTestDay;
using fixtures::kTestDayText;
using fixtures::ReadFileBytes;
using fixtures::TempWorkingDir;
using fixtures::WriteFileBytes;

// A console without keys: code that waits for one throws ScriptExhausted, which MarkOnScreen
// relies on. The backend stands first because the console is built on it.
struct Station {
  ScriptedBackend backend{kTestDay};
  TextConsole console{backend};
};

const std::string kDate(kTestDayText);

// Surname IVANOV and group EL-12-99 fill columns 1 to 32, the mark field
// starts in column 33.
const std::string kRecordStart = "IVANOV" + std::string(15, ' ') + "EL-12-99" + "   ";

bool Append(int testNumber, float mark, std::string_view surname = "IVANOV",
            std::string_view group = "EL-12-99") {
  Station s;
  // Stricter than "not failed": Unconfirmed and WrittenCloseFailed count as false here too.
  return AppendResultRecord(s.console, surname, group, testNumber, mark) == RecordState::Written;
}

// The text of the mark line in the results window, read while the station
// is locked.
std::string MarkOnScreen(float mark) {
  // ShowMarkAndLock does not return while the station is locked. With no keys queued its wait
  // throws, and the window stays on the screen to be read.
  Station s;
  DrawingSettings settings;
  EXPECT_THROW(ShowMarkAndLock(s.console, settings, DefaultLockCodes(), mark, RecordState::Written),
               ScriptExhausted);
  return fixtures::Text(s.console.Screen(), 11, 25, 60);
}

// One mark in its two forms. The file gets it with its own digits and without a leading zero, the
// screen with two decimals, so 0.125 is " .125 " in the one and 0.13 on the other.
struct MarkCase {
  float mark;
  std::string field;   // from column 33
  bool oneLine;        // the record fits one line of 59 characters
  std::string screen;  // after "Ваша оценка - "
};

TEST(ResultRecordTest, EveryRowOfTheTableOfMarks) {
  // 0.125 is exact in binary and goes up to 0.13, while 3.455f is stored slightly below 3.455 and
  // gives 3.45. On the screen -0.5 drops its zero and stays four characters wide; -1.5 needs five
  // and gets a % in front.
  const std::vector<MarkCase> cases = {
      {5, " 5 ", true, "5.00"},
      {4.5f, " 4.5 ", true, "4.50"},
      {0.75f, " .75 ", true, "0.75"},
      {0, " 0 ", true, "0.00"},
      {0.125f, " .125 ", true, "0.13"},
      {3.455f, " 3.455 ", true, "3.45"},
      {3.4525f, " 3.4525 ", false, "3.45"},
      {-0.5f, "-.5 ", true, "-.50"},
      {-1.5f, "-1.5 ", true, "%-1.50"},
  };
  for (const auto& c : cases) {
    TempWorkingDir dir;
    ASSERT_TRUE(Append(3, c.mark)) << c.field;
    const std::string tail = Cp("(К/р N 3) ") + kDate + "\r\n";
    // The mark has seven columns, 33 to 39. " 3.455 " fills them exactly; " 3.4525 " has eight
    // characters, so the line breaks after it and 39 spaces bring the rest back to column 40.
    const std::string expected =
        c.oneLine ? kRecordStart + c.field + std::string(7 - c.field.size(), ' ') + tail
                  : kRecordStart + c.field + "\r\n" + std::string(39, ' ') + tail;
    const std::string record = ReadFileBytes("student.rez");
    EXPECT_EQ(Cp866ToUtf8(record), Cp866ToUtf8(expected)) << c.field;
    if (c.oneLine) {
      // 59 columns and the two bytes of the line end.
      EXPECT_EQ(record.size(), 59u + 2) << c.field;
    }
    // Columns 25 to 60 are 36 cells: 14 for the words in front, the mark, 9 for the words behind
    // and spaces up to the end. For "5.00" that is 14 + 4 + 9 + 9.
    EXPECT_EQ(MarkOnScreen(c.mark),
              "Ваша оценка - " + c.screen + " бала(ов)" + std::string(13 - c.screen.size(), ' '));
  }
}

TEST(ResultRecordTest, TheExampleRecordColumnByColumn) {
  TempWorkingDir dir;
  ASSERT_TRUE(Append(3, 4.5f, Cp("Студент")));
  const std::string line = ReadFileBytes("student.rez");
  ASSERT_EQ(line.size(), 61u);
  // Turns columns counted from 1, both ends included, into substr arguments: columns(33, 37)
  // becomes substr(32, 5). Cutting by bytes works because the line is still CP866 at that point.
  const auto columns = [&](int from, int to) {
    return Cp866ToUtf8(
        line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
  };
  EXPECT_EQ(columns(1, 7), "Студент");
  EXPECT_EQ(columns(8, 21), std::string(14, ' '));
  EXPECT_EQ(columns(22, 29), "EL-12-99");
  EXPECT_EQ(columns(30, 32), "   ");
  EXPECT_EQ(columns(33, 37), " 4.5 ");
  EXPECT_EQ(columns(38, 39), "  ");
  EXPECT_EQ(columns(40, 48), "(К/р N 3)");
  EXPECT_EQ(columns(49, 49), " ");
  EXPECT_EQ(columns(50, 59), kDate);
  EXPECT_EQ(line.substr(59), "\r\n");
}

TEST(ResultRecordTest, TestNumbersOneToTwelve) {
  for (int test = 1; test <= 12; ++test) {
    TempWorkingDir dir;
    // The directory is new for each number, so the file holds one record and can be compared
    // whole.
    ASSERT_TRUE(Append(test, 5));
    const std::string number = std::to_string(test);
    // Tests 10 to 12 fill columns 40 to 49: the date follows with no space.
    const std::string expected = kRecordStart + " 5     " + Cp("(К/р N ") + number + ")" +
                                 (test < 10 ? " " : "") + kDate + "\r\n";
    EXPECT_EQ(ReadFileBytes("student.rez"), expected) << test;
    EXPECT_EQ(ReadFileBytes("student.rez").size(), 61u) << test;
  }
}

TEST(ResultRecordTest, LongestSurnameAndGroup) {
  TempWorkingDir dir;
  // Twenty letters leave a single space before the group in column 22, and eight characters fill
  // the group up to column 29.
  ASSERT_TRUE(Append(1, 5, "ABCDEFGHIJKLMNOPQRST", "GROUP-08"));
  EXPECT_EQ(ReadFileBytes("student.rez"),
            "ABCDEFGHIJKLMNOPQRST GROUP-08    5     " + Cp("(К/р N 1) ") + kDate + "\r\n");
}

TEST(ResultRecordTest, ANewFileIsCreatedAndAnOldOneContinued) {
  TempWorkingDir dir;
  ASSERT_FALSE(std::filesystem::exists("student.rez"));
  ASSERT_TRUE(Append(1, 5, "FIRST"));
  ASSERT_TRUE(Append(2, 4, "SECOND"));
  const std::string text = ReadFileBytes("student.rez");
  // Two records of 61 bytes with nothing between them, so the second starts at offset 61.
  ASSERT_EQ(text.size(), 2 * 61u);
  EXPECT_TRUE(text.starts_with("FIRST "));
  EXPECT_EQ(text.substr(61, 7), "SECOND ");
}

TEST(ResultRecordTest, ACtrlZAmongTheLast128BytesIsOverwritten) {
  TempWorkingDir dir;
  Station s;
  // Long enough that the record, 61 bytes, does not cover it.
  const std::string tail(100, 'Q');
  struct CtrlZCase {
    const char* name;
    std::string before;
    std::string kept;        // what stays in front of the new record
    std::string keptBehind;  // what stays after it
  };
  // Ctrl-Z is the old DOS mark for the end of a text file, so the record starts on it. In the
  // first case it stands at offset 3 of 104 bytes: the record takes 3 to 63 and 40 bytes stay
  // behind. With 128 Q after it, the mark is 129 bytes from the end, is not looked for, and the
  // record goes to the end. With 127 it is found at offset 0, and 128 - 61 = 67 bytes remain.
  const std::vector<CtrlZCase> cases = {
      {"Ctrl-Z then bytes the record does not reach", "A\r\n\x1a" + tail, "A\r\n",
       std::string(40, 'Q')},
      {"the first of two Ctrl-Z", "A\r\n\x1a\x1a", "A\r\n", ""},
      {"a Ctrl-Z at the very end", "A\r\n\x1a", "A\r\n", ""},
      {"a Ctrl-Z too far from the end", "\x1a" + std::string(128, 'Q'),
       "\x1a" + std::string(128, 'Q'), ""},
      {"a Ctrl-Z exactly 128 bytes from the end", "\x1a" + std::string(127, 'Q'), "",
       std::string(67, 'Q')},
  };
  for (const auto& c : cases) {
    // Writes the whole file anew, so the cases can share a directory.
    WriteFileBytes("student.rez", c.before);
    ASSERT_EQ(AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 5), RecordState::Written)
        << c.name;
    const std::string record = kRecordStart + " 5     " + Cp("(К/р N 3) ") + kDate + "\r\n";
    EXPECT_EQ(ReadFileBytes("student.rez"), c.kept + record + c.keptBehind) << c.name;
  }
}

// --------------------------------------------------------------- failures

void Canary(TextConsole&) {}

// Appends with a handler of the caller's in place: the record must fail
// without reaching it, and leave it installed.
bool AppendFailing(Station& s) {
  // Canary does nothing; its address is what the check below recognises.
  s.console.SetFailureHandler(&Canary);
  // Anything but NotWritten counts as success here, so a failure test also fails on Unconfirmed.
  const bool ok =
      AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f) != RecordState::NotWritten;
  // target gives null when the std::function holds something of another type, hence the null test
  // before the comparison.
  const auto* handler = s.console.GetFailureHandler().target<void (*)(TextConsole&)>();
  EXPECT_TRUE(handler != nullptr && *handler == &Canary) << "the caller's handler is back";
  return ok;
}

TEST(ResultRecordFailureTest, ADirectoryOfThatName) {
  TempWorkingDir dir;
  std::filesystem::create_directory("student.rez");
  Station s;
  // A copy, not a reference: the screen itself may change during the append.
  const ScreenModel before = s.console.Screen();
  EXPECT_FALSE(AppendFailing(s));
  EXPECT_TRUE(std::filesystem::is_directory("student.rez"));
  EXPECT_EQ(DumpScreen(s.console.Screen()), DumpScreen(before)) << "no message of its own";
}

TEST(ResultRecordFailureTest, AFullDisk) {
  TempWorkingDir dir;
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // Opening works and the write fails, so this takes a different path from the directory, which
  // cannot be opened for writing.
  std::filesystem::create_symlink("/dev/full", "student.rez");
  Station s;
  EXPECT_FALSE(AppendFailing(s));
}

TEST(ResultRecordFailureTest, AFileThatRefusesWriting) {
  TempWorkingDir dir;
  const std::string before = "EARLIER\r\n";
  WriteFileBytes("student.rez", before);
  // Declared after dir and so destroyed before it, while the file is still in its place.
  Immutable guard("student.rez");
  if (!guard.Set()) GTEST_SKIP() << "the file system or this user cannot make files immutable";
  Station s;
  EXPECT_FALSE(AppendFailing(s));
  EXPECT_EQ(ReadFileBytes("student.rez"), before);
}

// Runs append in a child process whose files cannot grow past `limit`
// bytes, so that a write there stops half-way; true when the child's append
// said its data was not written.
bool NotWrittenUnderFileSizeLimit(rlim_t limit, const std::function<bool()>& append) {
  // The limit is set in a child because it holds for a whole process, and a lowered hard limit
  // cannot be raised again without privilege.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Crossing the limit sends SIGXFSZ, which would end the child. With the signal ignored the
    // write fails with an error the append can handle.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    // _exit skips the destructors and exit handlers copied from the parent, so the child does not
    // remove the parent's temporary directory.
    _exit(append() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  // A child that died of a signal counts as a failure, not as "not written".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A write that stops half-way (here at a file size limit) leaves no part of
// the record: the file is cut back and the overwritten Ctrl-Z tail restored.
TEST(ResultRecordFailureTest, AWriteThatStopsHalfWayLeavesTheFileAsItWas) {
  TempWorkingDir dir;
  const std::string before = "EARLIER\r\n\x1a" + std::string(20, 'Q');
  WriteFileBytes("student.rez", before);
  // The file has 30 bytes and may grow to 40. The record would start on the Ctrl-Z at offset 9 and
  // need to reach 70, so it cannot be finished, and both the added bytes and the overwritten tail
  // have to be put right.
  EXPECT_TRUE(NotWrittenUnderFileSizeLimit(before.size() + 10, [] {
    Station s;
    return AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f) == RecordState::NotWritten;
  })) << "the append reported success";
  EXPECT_EQ(ReadFileBytes("student.rez"), before);
}

// ------------------------------------------------- a disk that fails late

bool IsDirectory(int fd) {
  // Tells the results file from its directory by the descriptor alone, as fsync gets nothing else.
  // A failing fstat counts as a file.
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// The record as the station writes it on the test day.
std::string RecordOf(std::string_view surname, std::string_view group, int test, float mark) {
  // Uses the program's own formatter, so the tests below are about where records end up; the
  // layout is checked against hand-built text above.
  return FormatResultRecord(surname, group, test, mark, kDate);
}

// Which calls fail, with EIO; a failing close still closes.
struct Faults {
  // With the defaults no call fails. The cases name the fields they set, and C++ wants such names
  // in the order of declaration.
  bool fileSync = false;
  bool directorySync = false;
  bool truncation = false;
  bool readBack = false;
  bool close = false;
};

FileCalls FailingCalls(Faults f) {
  // Starts from the real calls and replaces four of them, so opening, locking and writing still
  // happen on a real file.
  FileCalls calls = SystemFileCalls();
  auto eio = [] {
    errno = EIO;
    return -1;
  };
  // The flags are captured by value: the lambdas outlive this function.
  calls.fsync = [f, eio](int fd) {
    return (IsDirectory(fd) ? f.directorySync : f.fileSync) ? eio() : ::fsync(fd);
  };
  calls.ftruncate = [f, eio](int fd, off_t length) {
    return f.truncation ? eio() : ::ftruncate(fd, length);
  };
  calls.pread = [f, eio](int fd, void* data, std::size_t size, off_t at) -> ssize_t {
    return f.readBack ? eio() : ::pread(fd, data, size, at);
  };
  calls.close = [f, eio](int fd) {
    // The descriptor is closed before the error is reported; otherwise it would leak and its lock
    // would stay in force.
    const int rc = ::close(fd);
    return f.close ? eio() : rc;
  };
  return calls;
}

TEST(ResultRecordFailureTest, WhatTheStationSaysIsWhatTheFileHolds) {
  const std::string earlier = "EARLIER\r\n";
  const std::string record = RecordOf("IVANOV", "EL-12-99", 3, 4.5f);
  struct Case {
    const char* name;
    Faults faults;
    bool fileExists;
    RecordState state;
    std::string after;
  };
  // The states follow from what can still be done after the fault. A failed flush is undone by
  // cutting the file; if that fails too, reading back decides between Unconfirmed and NotWritten.
  // An error after a good flush takes nothing away. A new file has a further step, the flush of
  // its directory, that an old one does not need.
  const std::vector<Case> cases = {
      {"the flush fails: the record is taken back",
       {.fileSync = true},
       true,
       RecordState::NotWritten,
       earlier},
      {"the flush fails and so does taking it back: it is there, unconfirmed",
       {.fileSync = true, .truncation = true},
       true,
       RecordState::Unconfirmed,
       earlier + record},
      {"nor can it be read back: the station cannot tell, and says not written",
       {.fileSync = true, .truncation = true, .readBack = true},
       true,
       RecordState::NotWritten,
       earlier + record},
      {"the close fails after the flush: on the disk all the same",
       {.close = true},
       true,
       RecordState::WrittenCloseFailed,
       earlier + record},
      {"the new file's directory cannot be flushed: its name is unconfirmed",
       {.directorySync = true},
       false,
       RecordState::Unconfirmed,
       record},
  };
  for (const Case& c : cases) {
    TempWorkingDir dir;
    // Missing in the directory case, so that the append creates the file itself and has to flush
    // the name.
    if (c.fileExists) WriteFileBytes("student.rez", earlier);
    Station s;
    EXPECT_EQ(AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f, FailingCalls(c.faults)),
              c.state)
        << c.name;
    EXPECT_EQ(ReadFileBytes("student.rez"), c.after) << c.name;
  }
}

// Closing releases the lock, so another station may append the moment the
// close returns. An error from the close after the flush must not cut the
// file back then: that would take both records away.
TEST(ResultRecordFailureTest, ACloseThatFailsAfterTheFlushKeepsEveryRecord) {
  TempWorkingDir dir;
  WriteFileBytes("student.rez", "EARLIER\r\n");
  FileCalls calls = SystemFileCalls();
  // Starts with the failing value, so the check below also fails if the replaced close is never
  // called.
  RecordState second = RecordState::NotWritten;
  calls.close = [&second](int fd) {
    ::close(fd);
    // The lock is free from here on. The other station uses the real calls and puts its record
    // behind the first before the first station hears of the error.
    Station other;
    second = AppendResultRecord(other.console, "PETROV", "G1", 2, 3);
    errno = EIO;
    return -1;
  };
  Station s;
  EXPECT_EQ(AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f, calls),
            RecordState::WrittenCloseFailed);
  EXPECT_EQ(second, RecordState::Written);
  EXPECT_EQ(ReadFileBytes("student.rez"), "EARLIER\r\n" + RecordOf("IVANOV", "EL-12-99", 3, 4.5f) +
                                              RecordOf("PETROV", "G1", 2, 3));
}

TEST(ResultRecordTest, ANewResultsFileReachesTheDiskWithItsName) {
  // A crash right after the record could otherwise lose the new file's
  // name, and the record with it.
  TempWorkingDir dir;
  std::vector<std::string> flushed;
  FileCalls calls = SystemFileCalls();
  // Notes the kind of descriptor and still does the real flush, so the append behaves as usual.
  calls.fsync = [&flushed](int fd) {
    flushed.push_back(IsDirectory(fd) ? "directory" : "file");
    return ::fsync(fd);
  };
  Station s;
  ASSERT_EQ(AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f, calls),
            RecordState::Written);
  // The order counts: the data is on the disk before the name that leads to it.
  EXPECT_EQ(flushed, (std::vector<std::string>{"file", "directory"}));
  // The file exists now, so the second append is expected to flush the data alone.
  flushed.clear();
  ASSERT_EQ(AppendResultRecord(s.console, "PETROV", "G1", 2, 3, calls), RecordState::Written);
  EXPECT_EQ(flushed, std::vector<std::string>{"file"}) << "a file already there has its name";
}

// Holds the results file's lock as another station would, for the object's
// life (an open file description's lock, which this process's own reads of
// the file do not release).
class HeldLock {
 public:
  // O_CREAT makes the file when it is missing, so a test that needs certain content must write it
  // first.
  explicit HeldLock(const char* name = "student.rez")
      : fd_(open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    // The zeroed start and length mean the whole file, however long it grows; for this kind of
    // lock the process field must be zero as well.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Does not wait: if the lock is taken, held_ stays false and the test must ask Held(). A lock
    // of this kind also stands against another descriptor in the same process, so the append under
    // test meets it.
    held_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~HeldLock() {
    // Closing the descriptor is what gives the lock back.
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same descriptor twice.
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

// The system calls, with every wait for the lock in the kernel ending at
// once without it: the virtual clock stands for the time the waits take.
FileCalls LockNeverFree() {
  FileCalls calls = SystemFileCalls();
  calls.lockWithin = [](int, struct flock&, double) {
    // The errno of a lock held by somebody else, so the append goes on trying until its own time
    // is over instead of stopping at once.
    errno = EAGAIN;
    return -1;
  };
  return calls;
}

TEST(ResultRecordFailureTest, ALockHeldTooLongGivesTheRecordUpAndLeavesTheFile) {
  TempWorkingDir dir;
  WriteFileBytes("student.rez", "EARLIER\r\n");
  HeldLock lock;
  ASSERT_TRUE(lock.Held());
  Station s;
  DrawingSettings settings;
  // The desk is drawn so that the waiting line has something to cover, and the comparison below
  // can tell whether it was put back.
  DrawDesk(s.console, settings);
  const ScreenModel desk = s.console.Screen();
  const FileCalls calls = LockNeverFree();
  EXPECT_EQ(AppendResultRecord(s.console, "IVANOV", "EL-12-99", 3, 4.5f, calls),
            RecordState::NotWritten);
  // Virtual seconds: the long wait passes at once in real time.
  EXPECT_GE(s.backend.SteadySeconds(), ResultsLockWait::kGiveUpAfter);
  EXPECT_EQ(ReadFileBytes("student.rez"), "EARLIER\r\n");
  EXPECT_EQ(DumpText(s.console.Screen()), DumpText(desk)) << "the waiting line is gone";
}

// ----------------------------------------------------------- the journal

JournalEntry JournalOf(const std::string& surname, const std::string& group, int test) {
  // The fields follow from the arguments or are fixed, so the same call gives the same line again;
  // the concurrency test depends on that.
  JournalEntry e;
  e.time = "2026-09-01T10:00:00+00:00";
  e.surname = surname;
  e.group = group;
  e.test = test;
  e.bank = "work" + std::to_string(test) + ".dan";
  e.mark = 4.5;
  // With five questions, 5 * 0.9 is the 4.5 set as the mark.
  for (int k = 1; k <= kTestQuestions; ++k) {
    e.questions.push_back({k, k, AnswerEnd::Answer, 1.5, 0.9});
  }
  return e;
}

// Both lines contain their own line end, so joining them gives the exact content of a journal.
const std::string kEarlierLine = FormatJournalLine(JournalOf("PETROV", "EL-12-99", 1));
const std::string kLine = FormatJournalLine(JournalOf("IVANOV", "EL-12-99", 3));

JournalWrite AppendJournal(Station& s, const FileCalls& calls = SystemFileCalls()) {
  // The same entry as in kLine, so a good append adds exactly that text.
  return AppendAnswerJournal(s.console, JournalOf("IVANOV", "EL-12-99", 3), calls);
}

TEST(AnswerJournalAppendTest, ALineIsAppendedToAnExistingJournalOnly) {
  TempWorkingDir dir;
  Station s;
  // Unlike student.rez, which the append creates, a missing journal means that none is wanted.
  EXPECT_EQ(AppendJournal(s), JournalWrite::NoJournal);
  EXPECT_FALSE(std::filesystem::exists("answers.jsonl")) << "never created";

  WriteFileBytes("answers.jsonl", kEarlierLine);
  EXPECT_EQ(AppendJournal(s), JournalWrite::Written);
  EXPECT_EQ(ReadFileBytes("answers.jsonl"), kEarlierLine + kLine);
}

// The fault cases of the results file, for the journal: each leaves the
// journal as it was, reaches no failure handler and says NotWritten.
TEST(AnswerJournalAppendTest, AJournalThatCannotBeWrittenStaysAsItWas) {
  struct FaultCase {
    const char* name;
    std::function<bool()> make;  // false: the fault cannot be made here
  };
  // Declared outside the loop because make fills it through a reference; it must outlast the
  // append that has to fail.
  std::unique_ptr<Immutable> guard;
  const FaultCase cases[] = {
      {"a directory of that name",
       [] { return std::filesystem::create_directory("answers.jsonl"); }},
      {"a full disk",
       [] {
         if (!std::filesystem::exists("/dev/full")) return false;
         std::filesystem::create_symlink("/dev/full", "answers.jsonl");
         return true;
       }},
      {"a link to nowhere",
       [] {
         // The name is there but its target is not. That counts as a journal that failed, not as
         // NoJournal.
         std::filesystem::create_symlink("missing/answers.jsonl", "answers.jsonl");
         return true;
       }},
      {"a file that refuses writing",
       [&] {
         WriteFileBytes("answers.jsonl", kEarlierLine);
         guard = std::make_unique<Immutable>("answers.jsonl");
         return guard->Set();
       }},
  };
  for (const auto& c : cases) {
    TempWorkingDir dir;
    if (!c.make()) {
      std::cout << "skipped: " << c.name << " cannot be made here\n";
      continue;
    }
    // Reading is left out for the directory, the broken link and /dev/full, which would never come
    // to an end.
    const std::string bytes = std::filesystem::is_regular_file("answers.jsonl")
                                  ? ReadFileBytes("answers.jsonl")
                                  : std::string();
    Station s;
    s.console.SetFailureHandler(&Canary);
    EXPECT_EQ(AppendJournal(s), JournalWrite::NotWritten) << c.name;
    const auto* handler = s.console.GetFailureHandler().target<void (*)(TextConsole&)>();
    EXPECT_TRUE(handler != nullptr && *handler == &Canary) << c.name;
    if (std::filesystem::is_regular_file("answers.jsonl")) {
      EXPECT_EQ(ReadFileBytes("answers.jsonl"), bytes) << c.name;
    }
    // Let go before dir is destroyed at the end of the pass, as an immutable file cannot be
    // deleted.
    guard.reset();
  }
}

TEST(AnswerJournalAppendTest, AWriteThatStopsHalfWayLeavesNoPartialLine) {
  TempWorkingDir dir;
  WriteFileBytes("answers.jsonl", kEarlierLine);
  // Forty bytes are too few for the line: its time, group and bank name alone take 25 + 8 + 9 =
  // 42.
  EXPECT_TRUE(NotWrittenUnderFileSizeLimit(kEarlierLine.size() + 40, [] {
    Station s;
    return AppendJournal(s) == JournalWrite::NotWritten;
  })) << "the append reported success";
  EXPECT_EQ(ReadFileBytes("answers.jsonl"), kEarlierLine);
}

// A disk that fails late: what the station says about the journal is what
// the file holds, as for the record.
TEST(AnswerJournalAppendTest, WhatTheStationSaysIsWhatTheJournalHolds) {
  struct Case {
    const char* name;
    Faults faults;
    JournalWrite outcome;
    std::string after;
  };
  // The same late faults as for the record, with one difference: an error from the close is plain
  // Written here, where the record has WrittenCloseFailed.
  const std::vector<Case> cases = {
      {"the flush fails: the line is taken back",
       {.fileSync = true},
       JournalWrite::NotWritten,
       kEarlierLine},
      {"the flush fails and so does taking it back: it is there, unconfirmed",
       {.fileSync = true, .truncation = true},
       JournalWrite::Unconfirmed,
       kEarlierLine + kLine},
      {"the close fails after the flush: on the disk all the same",
       {.close = true},
       JournalWrite::Written,
       kEarlierLine + kLine},
  };
  for (const Case& c : cases) {
    TempWorkingDir dir;
    // The journal is always there beforehand, so no directory needs to be flushed.
    WriteFileBytes("answers.jsonl", kEarlierLine);
    Station s;
    EXPECT_EQ(AppendJournal(s, FailingCalls(c.faults)), c.outcome) << c.name;
    EXPECT_EQ(ReadFileBytes("answers.jsonl"), c.after) << c.name;
  }
}

TEST(AnswerJournalAppendTest, ALockHeldTooLongGivesTheLineUpSooner) {
  TempWorkingDir dir;
  WriteFileBytes("answers.jsonl", kEarlierLine);
  HeldLock lock("answers.jsonl");
  ASSERT_TRUE(lock.Held());
  Station s;
  DrawingSettings settings;
  DrawDesk(s.console, settings);
  const ScreenModel desk = s.console.Screen();
  const FileCalls calls = LockNeverFree();
  EXPECT_EQ(AppendJournal(s, calls), JournalWrite::NotWritten);
  // The two limits enclose the wait: long enough for the journal's own limit, yet below the one
  // used for the record, which matters more.
  EXPECT_GE(s.backend.SteadySeconds(), ResultsLockWait::kJournalGiveUpAfter);
  EXPECT_LT(s.backend.SteadySeconds(), ResultsLockWait::kGiveUpAfter);
  EXPECT_EQ(ReadFileBytes("answers.jsonl"), kEarlierLine);
  EXPECT_EQ(DumpText(s.console.Screen()), DumpText(desk)) << "the waiting line is gone";
}

TEST(AnswerJournalAppendTest, TheBottomRowSaysWhatTheJournalHolds) {
  struct Case {
    JournalWrite outcome;
    std::string warning;  // empty: the row stays as it was
  };
  const Case cases[] = {
      {JournalWrite::NoJournal, ""},
      {JournalWrite::Written, ""},
      {JournalWrite::Unconfirmed, "Журнал ответов записан, но не подтвержден диском!"},
      {JournalWrite::NotWritten, "Журнал ответов НЕ ЗАПИСАН (answers.jsonl)!"},
  };
  for (const Case& c : cases) {
    Station s;
    DrawingSettings settings;
    DrawDesk(s.console, settings);
    const ScreenModel desk = s.console.Screen();
    ShowJournalWarning(s.console, c.outcome);
    // Outcomes without a warning must leave the whole screen alone, colours included.
    if (c.warning.empty()) {
      EXPECT_EQ(DumpScreen(s.console.Screen()), DumpScreen(desk)) << c.warning;
      continue;
    }
    const std::string row = fixtures::Text(s.console.Screen(), 25);
    // find gives an offset in UTF-8 bytes, which is not a column. The text in front of it is
    // turned back into CP866, where its length plus 1 is the column.
    const std::size_t at = row.find(c.warning);
    ASSERT_NE(at, std::string::npos) << row;
    // Yellow on red, as the unwritten record's warning.
    const int column = 1 + static_cast<int>(Utf8ToCp866(row.substr(0, at)).size());
    EXPECT_EQ(s.console.Screen().At(25, column).fg, 14) << c.warning;
    EXPECT_EQ(s.console.Screen().At(25, column).bg, 4) << c.warning;
  }
}

// ------------------------------------------------------------ concurrency

// A console on the real clock, without keys: stations in processes of their
// own wait for each other's locks in real time, which a virtual clock would
// let run out at once.
class RealClockBackend : public ConsoleBackend {
 public:
  void Present(const ScreenModel&) override {}
  std::vector<Key> ReadKeys(std::optional<double> deadline) override {
    // A wait without a deadline would never end here, as no key can come; the exception ends it.
    if (!deadline) throw ScriptExhausted("a wait for a key on the real clock");
    const double left = *deadline - SteadySeconds();
    // The deadline and SteadySeconds share one clock. A deadline already past is not slept on, and
    // the empty answer means that no key came.
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    return {};
  }
  void Bell() override {}
  // The date is fixed even though the seconds are real, so the records carry kDate on whatever day
  // the test runs.
  WallTime Now() override { return kTestDay; }
  double SteadySeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// Many stations append to one results file and one answer journal at
// once: every record and every journal line arrives whole, on its own line,
// none missing, one journal line for each record.
TEST(ResultRecordConcurrencyTest, ManyStationsOneFile) {
  TempWorkingDir dir;
  // Created empty before the first fork; without it the journal appends would answer NoJournal.
  WriteFileBytes("answers.jsonl", "");
  constexpr int kStations = 50;
  constexpr int kRecords = 20;
  std::vector<pid_t> children;
  for (int station = 0; station < kStations; ++station) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Made in the child, so that the stations share nothing but the two files.
      RealClockBackend backend;
      TextConsole console(backend);
      bool ok = true;
      for (int record = 0; record < kRecords; ++record) {
        const std::string surname = "STATION" + std::to_string(station);
        const std::string group = "R" + std::to_string(record);
        // The call stands left of &&, so it is made even after an earlier failure and one bad
        // record does not hide the rest.
        ok = AppendResultRecord(console, surname, group, 1 + record % 12, 4.5f) ==
                 RecordState::Written &&
             ok;
        ok = AppendAnswerJournal(console, JournalOf(surname, group, 1 + record % 12)) ==
                 JournalWrite::Written &&
             ok;
      }
      // Leaves without the parent's destructors: the temporary directory belongs to the parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  // The files are read after all children have ended, so no append is still under way.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  // Sets, because the stations come in no fixed order. Station and record number together are
  // unique, which makes 50 * 20 = 1000 different lines.
  std::set<std::string> expected;
  for (int station = 0; station < kStations; ++station) {
    for (int record = 0; record < kRecords; ++record) {
      std::string line = "STATION" + std::to_string(station);
      line += std::string(21 - line.size(), ' ');
      line += "R" + std::to_string(record);
      line += std::string(32 - line.size(), ' ');
      // Seven characters for columns 33 to 39. Test numbers run from 1 to 12 and then from 1
      // again, so both widths of number occur.
      line += " 4.5   " + Cp("(К/р N ") + std::to_string(1 + record % 12) + ")";
      if (1 + record % 12 < 10) line += " ";
      expected.insert(line + kDate);
    }
  }
  const std::string text = ReadFileBytes("student.rez");
  std::set<std::string> found;
  // Counted next to the set, which would swallow a record written twice.
  std::size_t lines = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t end = text.find("\r\n", pos);
    ASSERT_NE(end, std::string::npos) << "a record without its line end";
    const std::string line = text.substr(pos, end - pos);
    EXPECT_TRUE(expected.count(line)) << "not a whole record: " << Cp866ToUtf8(line);
    found.insert(line);
    ++lines;
    // Steps over both bytes of the line end.
    pos = end + 2;
  }
  EXPECT_EQ(lines, expected.size());
  EXPECT_EQ(found, expected);

  // The journal line of each record: the same surname, group and test.
  std::set<std::string> journalExpected;
  for (int station = 0; station < kStations; ++station) {
    for (int record = 0; record < kRecords; ++record) {
      journalExpected.insert(FormatJournalLine(JournalOf(
          "STATION" + std::to_string(station), "R" + std::to_string(record), 1 + record % 12)));
    }
  }
  const std::string journal = ReadFileBytes("answers.jsonl");
  std::set<std::string> journalFound;
  std::size_t journalLines = 0;
  for (std::size_t pos = 0; pos < journal.size();) {
    const std::size_t end = journal.find('\n', pos);
    ASSERT_NE(end, std::string::npos) << "a journal line without its line end";
    // Keeps the line end, as the expected lines from FormatJournalLine have it too; the records
    // above are compared without theirs.
    const std::string line = journal.substr(pos, end + 1 - pos);
    JournalError error;
    EXPECT_TRUE(ParseJournalLine(line, error)) << static_cast<int>(error.fault) << ": " << line;
    EXPECT_TRUE(journalExpected.count(line)) << "not a whole journal line: " << line;
    journalFound.insert(line);
    ++journalLines;
    pos = end + 1;
  }
  // The count catches a repeated line and the sets a missing or foreign one; together they mean
  // one journal line for each record.
  EXPECT_EQ(journalLines, journalExpected.size());
  EXPECT_EQ(journalFound, journalExpected);
}

}  // namespace
}  // namespace exam
