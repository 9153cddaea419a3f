// Files the stations' group may write, made as large as a kiosk account
// could make them: holes of zeros (a sparse file costs no disk) and lines
// without an end. Every reader goes through them in its usual memory and
// says which lines it skipped, and why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Has;
using fixtures::RunExamctl;

// A hole the size of many records' worth of memory, yet read at once: the
// first read of a hole fills the page cache, so it is kept moderate.
constexpr off_t kHole = off_t{256} << 20;

// Writes at the offset: the bytes, then a line of 32 MB of filler without
// an end, a piece at a time (this process's memory is counted below too).
void WriteAt(const std::filesystem::path& file, off_t at, const std::string& bytes, char filler) {
  const int fd = open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
  const std::string piece(1 << 20, filler);
  for (off_t n = 0; n < 32; ++n) {
    const off_t to = at + static_cast<off_t>(bytes.size()) + n * static_cast<off_t>(piece.size());
    ASSERT_EQ(pwrite(fd, piece.data(), piece.size(), to), static_cast<ssize_t>(piece.size()));
  }
  close(fd);
}

// The largest resident memory of the examctl runs so far (and of this
// process when it started them), in MB.
long ChildrenPeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024;
}

// Under AddressSanitizer freed memory waits in its quarantine, so the peak
// says nothing about what the reader holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMeansHeld = false;
#else
constexpr bool kPeakMeansHeld = true;
#endif

TEST(HostileSizesTest, RecordsAroundAHoleAndALineWithoutAnEnd) {
  TempDir dir;
  const std::string a = FormatResultRecord(Cp("ИВАНОВ"), "EL-12", 3, 4.5f, "09-01-2026");
  const std::string b = FormatResultRecord(Cp("ПЕТРОВ"), "EL-12", 3, 3, "09-01-2026");
  dir.Write("student.rez", a);
  std::filesystem::resize_file(dir / "student.rez", kHole);
  // After the hole a record, then a line of 32 MB without an end.
  WriteAt(dir / "student.rez", kHole, "\r\n" + b, 'x');
  dir.Write("stdin.txt", "");
  const auto o = RunExamctl(dir, "results student.rez", fixtures::kEnglish);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(Has(o.out, "ИВАНОВ")) << o.out;
  EXPECT_TRUE(Has(o.out, "ПЕТРОВ")) << o.out;
  EXPECT_TRUE(Has(o.err,
                  "student.rez:4: warning: not a result record, skipped: longer than any "
                  "line of a record (59 characters)"))
      << o.err;
  if (kPeakMeansHeld) {
    EXPECT_LT(ChildrenPeakMegabytes(), 28) << "the long line is never held";
  }
}

TEST(HostileSizesTest, AJournalOfAHoleAndALineWithoutAnEnd) {
  TempDir dir;
  fixtures::WriteLab(dir);
  dir.Write("stdin.txt", "");
  const std::string journal = dir.Read("answers.jsonl");
  const auto before = RunExamctl(dir, "results items answers.jsonl --csv", fixtures::kEnglish);
  ASSERT_EQ(before.status, 0) << before.err;
  std::filesystem::resize_file(dir / "answers.jsonl", 0);
  std::filesystem::resize_file(dir / "answers.jsonl", kHole);
  WriteAt(dir / "answers.jsonl", kHole, "\n" + journal, '{');
  for (const std::string command :
       {"results items answers.jsonl --csv", "report student.rez --journal answers.jsonl -o -"}) {
    SCOPED_TRACE(command);
    const auto o = RunExamctl(dir, command, fixtures::kEnglish);
    EXPECT_EQ(o.status, 0) << o.err;
    // The hole is one line of NULs, the last line has no end.
    const int last = 2 + static_cast<int>(std::count(journal.begin(), journal.end(), '\n'));
    for (const int line : {1, last}) {
      EXPECT_TRUE(Has(o.err, "answers.jsonl:" + std::to_string(line) +
                                 ": warning: not a journal line, skipped: longer than any "
                                 "journal line (4096 bytes)"))
          << o.err;
    }
    if (command.starts_with("results items")) {
      EXPECT_EQ(o.out, before.out);
    }
  }
  if (kPeakMeansHeld) {
    EXPECT_LT(ChildrenPeakMegabytes(), 28) << "the long line is never held";
  }
}

}  // namespace
}  // namespace exam::admin
