// A bank larger than any the station can read is refused by its size before
// it is read, wherever examctl reads a bank: a sparse file of gigabytes
// (which costs no disk) must not make it allocate them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "admin/banks/station_read.h"
#include "admin/examctl_run.h"
#include "records/bank_format.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;

TEST(BankSizeTest, AHundredQuestionsOfScreenWideLinesFitTheLimit) {
  // 100 records of 13 lines and 6 fields, 80 characters and CR LF each, and
  // "EndOfQuestion" with its CR LF.
  EXPECT_GT(kLargestBankFile, 100u * 19u * 82u + 15u);
}

TEST(BankSizeTest, AFileOfGigabytesIsRefusedUnread) {
  const TempDir dir;
  const std::filesystem::path bank = dir / "work1.dan";
  const std::filesystem::path demo = std::filesystem::path(EXAM_BINARY_DIR) / "banks/work1.dan";
  std::filesystem::copy_file(demo, bank);
  std::string error;
  EXPECT_TRUE(ReadBankFile(bank.string(), error)) << error;
  std::filesystem::resize_file(bank, kLargestBankFile);
  EXPECT_TRUE(ReadBankFile(bank.string(), error)) << "as large as a bank can be: " << error;
  std::filesystem::resize_file(bank, std::uintmax_t{16} << 30);
  EXPECT_FALSE(ReadBankFile(bank.string(), error));
  EXPECT_EQ(error, bank.string() +
                       ": more than 1048576 bytes, larger than any bank the station can read; "
                       "not read");
}

TEST(BankSizeTest, EveryCommandThatReadsABankRefusesAnOversizedOne) {
  TempDir dir;
  ASSERT_EQ(Examctl(dir, "codes set", "abc\nabc\ndef\ndef\nghi\nghi\n").status, 0);
  // Just past the limit: the Russian run copies the directory, holes and all.
  dir.Write("work9.dan", "");
  std::filesystem::resize_file(dir / "work9.dan", kLargestBankFile + 1);
  const std::string refused =
      "work9.dan: more than 1048576 bytes, larger than any bank the station can read; not read";
  struct Case {
    std::string command, input;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"bank check work9.dan", "", 2, refused},
      {"bank show work9.dan", "", 2, refused},
      {"bank check -", std::string(kLargestBankFile + 1, 'x'), 2,
       "<stdin>: more than 1048576 bytes"},
      {"labels set 9 'Моя тема'", "", 0, refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto o = Examctl(dir, c.command, c.input);
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace exam::admin
