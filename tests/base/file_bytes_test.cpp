/*
 * Checks reading a whole file into a string, where the result is 0 or an errno value. Both tests
 * use real files in a temporary directory, so the kinds that could hang a reader are real as well.
 */
#include "base/file_bytes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace exam {
namespace {

using fixtures::TempDir;

TEST(FileBytesTest, OnlyRegularFilesAreReadAndNothingElseWaitsOrSpins) {
  TempDir dir;
  dir.Write("bank.dan", "line\r\n");
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.dan");
  std::filesystem::create_symlink("bank.dan", dir / "link.dan");
  struct Case {
    const char* name;
    int error;
    std::string bytes;
  };
  const Case cases[] = {
      {"bank.dan", 0, "line\r\n"},
      {"link.dan", 0, "line\r\n"},  // a link to a regular file is that file
      {"missing.dan", ENOENT, ""},
      {"folder", EISDIR, ""},
      {"fifo", EINVAL, ""},      // with no writer: would block in open
      {"zero.dan", EINVAL, ""},  // would never end
  };
  for (const Case& c : cases) {
    // Starting with text in the string proves that a failed read empties it; an empty start would
    // hide leftovers.
    std::string bytes = "stale";
    EXPECT_EQ(ReadFileBytes(dir / c.name, bytes), c.error) << c.name;
    EXPECT_EQ(bytes, c.bytes) << c.name;
  }
}

TEST(FileBytesTest, AFileLargerThanTheLimitIsRefused) {
  TempDir dir;
  dir.Write("small", "12345");
  std::string bytes;
  // The limit is inclusive: five bytes pass a limit of 5 and are refused with EFBIG at 4.
  EXPECT_EQ(ReadFileBytes(dir / "small", bytes, 5), 0);
  EXPECT_EQ(bytes, "12345");
  EXPECT_EQ(ReadFileBytes(dir / "small", bytes, 4), EFBIG);
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace exam
