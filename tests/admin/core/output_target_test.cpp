// What examctl's outputs replace: a regular file, a link to one, or a new
// name; never a device, a FIFO, a directory or a link to one of them, which
// a rename as root would have put a file in place of (-o /dev/null).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;
using fixtures::Has;

namespace fs = std::filesystem;

// The commands that write a file they are given, each run in the test's
// directory and told to write "out" there.
const char* const kWriters[] = {
    "bank build source.gift -o out",
    "report student.rez -o out",
    "results student.rez --xlsx out",
};

struct Target {
  const char* what;
  // Makes "out" in dir; false when it cannot be made here.
  std::function<bool(const TempDir&)> make;
  const char* message;  // after "out is "
};

// The entry of that name as it is, never what a link leads to.
struct stat Entry(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(OutputTargetTest, NoCommandReplacesADeviceAFifoADirectoryOrALinkToOne) {
  const Target targets[] = {
      // The machine's /dev/null, made in the test's directory: as root only.
      {"a device",
       [](const TempDir& dir) {
         return mknod((dir / "out").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       "a device or a socket, not a regular file"},
      {"a FIFO", [](const TempDir& dir) { return mkfifo((dir / "out").c_str(), 0600) == 0; },
       "a FIFO, not a regular file"},
      {"a directory", [](const TempDir& dir) { return fs::create_directory(dir / "out"); },
       "a directory, not a regular file"},
      // As /dev/stdout leads to a terminal or a pipe.
      {"a link to a FIFO",
       [](const TempDir& dir) {
         return mkfifo((dir / "pipe").c_str(), 0600) == 0 &&
                symlink("pipe", (dir / "out").c_str()) == 0;
       },
       "a symbolic link to pipe, not a regular file"},
  };
  for (const char* writer : kWriters) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(writer) + ", out " + target.what);
      const TempDir dir;
      dir.Write("source.gift", fixtures::GiftQuestions(8));
      dir.Write("student.rez", fixtures::LabRecord("Иванова", "EL-12-98", 4.5F, 1));
      if (!target.make(dir)) {
        std::cout << "skipped: " << target.what << " cannot be made here\n";
        continue;
      }
      const struct stat before = Entry(dir / "out");
      const auto run = Examctl(dir, writer);
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_TRUE(Has(run.err, std::string("examctl: error: out is ") + target.message)) << run.err;
      const struct stat after = Entry(dir / "out");
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      // No temporary file is left beside it.
      for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_NE(entry.path().filename().string().rfind(".out.", 0), 0u) << entry.path();
      }
    }
  }
}

// A link to a regular file, or to nothing, is itself replaced by the
// output; what it leads to stays as it was.
TEST(OutputTargetTest, ALinkToAFileOrToNothingIsReplacedAndWhatItLeadsToKept) {
  for (const char* writer : kWriters) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(writer) + (dangling ? ", a link to nothing" : ", a link to a file"));
      const TempDir dir;
      dir.Write("source.gift", fixtures::GiftQuestions(8));
      dir.Write("student.rez", fixtures::LabRecord("Иванова", "EL-12-98", 4.5F, 1));
      if (!dangling) dir.Write("kept.txt", "kept\n");
      ASSERT_EQ(symlink("kept.txt", (dir / "out").c_str()), 0);
      const auto run = Examctl(dir, writer);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(S_ISREG(Entry(dir / "out").st_mode));
      EXPECT_EQ(dir.Read("kept.txt"), dangling ? "" : "kept\n");
      EXPECT_EQ(fs::exists(fs::symlink_status(dir / "kept.txt")), !dangling);
    }
  }
}

}  // namespace
}  // namespace exam::admin
