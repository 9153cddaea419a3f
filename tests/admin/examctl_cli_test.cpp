// The examctl program itself: its commands, streams and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "admin/admin_test_support.h"
#include "console/cp866.h"

namespace exam::admin {
namespace {

using exam::testing::TempDir;
using testing::GiftQuestions;

using testing::Examctl;

// A command line that cannot be accepted (no command, an unknown one, an option without the one it
// needs) ends with 64, apart from the 1 and 2 of commands that ran and failed.
TEST(ExamctlCliTest, HelpVersionAndUsage) {
  TempDir dir;
  const auto help = Examctl(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status: 0 done, 1 errors"), std::string::npos) << help.out;
  EXPECT_EQ(Examctl(dir, "bank build --help").status, 0);
  EXPECT_NE(Examctl(dir, "--version").out.find("examctl "), std::string::npos);
  EXPECT_EQ(Examctl(dir, "").status, 64);
  EXPECT_EQ(Examctl(dir, "bank frobnicate").status, 64);
  EXPECT_EQ(Examctl(dir, "results --delimiter ';'").status, 64) << "--delimiter needs --csv";
}

// The steps share one directory and build on each other: work1.dan and work3.dan made here are
// checked, copied, damaged and shown further down, so their order and file names matter.
TEST(ExamctlCliTest, BuildCheckShowAndResults) {
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  // The dash has no place in CP866. With the seven questions after it the source still holds
  // eight, so the dash is the fault under test, not a short bank.
  dir.Write("bad.gift", "Тире \xE2\x80\x94 {=a ~b}\n\n" + GiftQuestions(7));
  dir.Write("questions.src", GiftQuestions(8));

  const auto built = Examctl(dir, "bank build good.gift -o work1.dan");
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.err.find("good.gift:57: note: question 8 is the last one"), std::string::npos)
      << built.err;

  const auto refused = Examctl(dir, "bank build bad.gift -o work2.dan");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("bad.gift:1: error: question 1: '\xE2\x80\x94' (U+2014)"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "work2.dan"));

  // The .src extension does not tell the format, so the command line is incomplete (64) until
  // --format names it. A source that does not exist is status 2 instead.
  EXPECT_EQ(Examctl(dir, "bank build questions.src -o work3.dan").status, 64);
  EXPECT_EQ(Examctl(dir, "bank build questions.src --format gift -o work3.dan").status, 0);
  EXPECT_EQ(Examctl(dir, "bank build missing.gift -o work4.dan").status, 2);

  // Notes leave the status at 0; work3.dan gets one here.
  const auto clean = Examctl(dir, "bank check work1.dan work3.dan");
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_NE(clean.out.find("work3.dan: note: the highest mark"), std::string::npos) << clean.out;

  dir.Write("broken.dan", dir.Read("work1.dan") + "\r\n");
  const auto broken = Examctl(dir, "bank check work1.dan broken.dan");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("broken.dan:113: error: an empty line"), std::string::npos)
      << broken.out;
  // A sound bank beside it does not hide the file that cannot be read.
  EXPECT_EQ(Examctl(dir, "bank check work1.dan missing.dan").status, 2);

  // Neither a FIFO nor a device holds examctl up.
  ASSERT_EQ(mkfifo((dir.Path() / "fifo.dan").c_str(), 0600), 0);
  // Opening a FIFO to read waits for a writer, and /dev/zero never ends, so if either were read
  // this test would hang rather than fail. The link is judged by what it leads to.
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.dan");
  const auto special = Examctl(dir, "bank check fifo.dan zero.dan");
  EXPECT_EQ(special.status, 2);
  EXPECT_NE(special.err.find("fifo.dan: not a regular file"), std::string::npos) << special.err;
  EXPECT_NE(special.err.find("zero.dan: not a regular file"), std::string::npos) << special.err;

  // Only work3.dan gains the write bit for others; work1.dan in the same run must stay without a
  // warning.
  std::filesystem::permissions(dir.Path() / "work3.dan", std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  const auto writable = Examctl(dir, "bank check work1.dan work3.dan");
  EXPECT_EQ(writable.status, 0) << "a warning only";
  EXPECT_NE(writable.out.find("work3.dan: warning: any user can change this bank"),
            std::string::npos)
      << writable.out;
  EXPECT_EQ(writable.out.find("work1.dan: warning"), std::string::npos) << writable.out;

  // A round trip: the GIFT text shown for a bank, built again, gives the same bytes.
  const auto gift = Examctl(dir, "bank show work1.dan --format gift");
  EXPECT_EQ(gift.status, 0) << gift.err;
  EXPECT_EQ(gift.err, "");
  dir.Write("again.gift", gift.out);
  EXPECT_EQ(Examctl(dir, "bank build again.gift -o again.dan").status, 0);
  EXPECT_EQ(dir.Read("again.dan"), dir.Read("work1.dan"));
  // A faulty bank is still listed as far as question 8, and only the status tells of the error.
  const auto listing = Examctl(dir, "bank show broken.dan");
  EXPECT_EQ(listing.status, 1);
  EXPECT_NE(listing.out.find("Question 8, weight 1"), std::string::npos);

  // The date in the record has the month first: 09-01-2026 is shown as 2026-09-01.
  dir.Write("student.rez", Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " +
                               Cp("(К/р N 3)") + " 09-01-2026\r\nbroken\r\n");
  // With no file named, student.rez in the current directory is read. The second line costs a
  // warning and leaves the status at 0.
  const auto table = Examctl(dir, "results");
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("ИВАНОВ   EL-12-99   4.5     3  2026-09-01"), std::string::npos)
      << table.out;
  EXPECT_EQ(table.err,
            "student.rez:2: warning: not a result record, skipped: too short for a "
            "record\n");
  // With a semicolon between fields the mark is written with a decimal comma, 4,5, and --test 3
  // keeps this record of test 3.
  const auto csv = Examctl(dir, "results student.rez --csv --delimiter ';' --test 3");
  EXPECT_NE(csv.out.find("ИВАНОВ;EL-12-99;4,5;3;2026-09-01\r\n"), std::string::npos) << csv.out;
  EXPECT_EQ(Examctl(dir, "results none.rez").status, 2);
}

TEST(ExamctlCliTest, CodesFromStdin) {
  TempDir dir;
  // Three codes, each entered twice in a row; a pair that differs, as abc and abd below, ends with
  // status 1.
  const auto set = Examctl(dir, "codes set .", "abc\nabc\ndef\ndef\nghi\nghi\n");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "station.conf"));
  EXPECT_EQ(Examctl(dir, "codes set", "abc\nabd\n").status, 1);
}

// Valid input for codes set, used by the tests below that need a station.conf before they can set
// labels.
const std::string kCodes = "abc\nabc\ndef\ndef\nghi\nghi\n";

TEST(ExamctlCliTest, LabelsAreSetShownAndKeptBesideTheCodes) {
  TempDir dir;
  // Labels are kept in station.conf with the codes, so without that file the command refuses and
  // must not create one holding labels alone.
  const auto early = Examctl(dir, "labels set 9 'Моя тема'");
  EXPECT_EQ(early.status, 2);
  EXPECT_NE(early.err.find("set the lock codes first (examctl codes set"), std::string::npos)
      << early.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "station.conf"));

  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  // Spaces around the label are dropped, while the one inside it stays.
  const auto set = Examctl(dir, "labels set 9 '  Моя тема '");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "Menu entry 9 reads \"Моя тема\"; the station shows it when it starts.\n");
  EXPECT_EQ(Examctl(dir, "labels set 12 Итоговый .").status, 0);
  // An empty label replaces the one just set, so the listing below must show entry 12 as blank.
  EXPECT_EQ(Examctl(dir, "labels set 12 ''").out, "Menu entry 12 is blank.\n");
  // New codes keep the labels.
  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  const auto shown = Examctl(dir, "labels show");
  EXPECT_EQ(shown.status, 0) << shown.err;
  // One search over three whole lines also checks their order and the alignment of the numbers.
  // Entry 10 was never given a label and reads the same as one that was emptied.
  EXPECT_NE(shown.out.find(" 8  work8.dan   Тест к главе 12\n 9  work9.dan   Моя тема\n"
                           "10  work10.dan  (blank)\n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("12  work12.dan  (blank)\n"), std::string::npos) << shown.out;
  // After being rewritten by both commands the file is still mode 0600, so other accounts cannot
  // read the codes.
  EXPECT_EQ(std::filesystem::status(dir.Path() / "station.conf").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

struct RefusedLabelCase {
  // Shell text, not an argument list: the quotes and the $(printf ...) in the cases are worked out
  // by the shell.
  const char* arguments;
  int status;
  // Compared as the beginning of stderr, so text may follow it.
  const char* message;  // on stderr
};

TEST(ExamctlCliTest, LabelsTheStationCannotShowAreRefused) {
  // A label with unfit text is status 1, while an entry outside 9 to 12 is a usage error, 64. In
  // the case with \351 the byte E9 ends the text without the bytes UTF-8 needs after it.
  const RefusedLabelCase cases[] = {
      {"labels set 9 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1,
       "examctl: error: label9: the label is 43 characters long; a menu entry holds 42\n"},
      {"labels set 10 'Тест «семь»'", 1,
       "examctl: error: label10: the label holds U+00AB, which the station cannot show (it has "
       "no place in CP866)\n"},
      {"labels set 11 \"$(printf 'a\\tb')\"", 1,
       "examctl: error: label11: the label holds the control character U+0009\n"},
      {"labels set 12 \"$(printf 'caf\\351')\"", 1,
       "examctl: error: label12: the label is not UTF-8 text\n"},
      {"labels set 8 'Глава 8'", 64, "ENTRY: Value 8 not in range 9 to 12\n"},
  };
  for (const RefusedLabelCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
    // Every refusal must leave the file byte for byte as it was, codes included.
    const std::string before = dir.Read("station.conf");
    const auto refused = Examctl(dir, c.arguments);
    EXPECT_EQ(refused.status, c.status);
    EXPECT_EQ(refused.err.substr(0, std::string(c.message).size()), c.message) << refused.err;
    EXPECT_EQ(dir.Read("station.conf"), before);
  }
}

// The menu entry is told from the bank's file name, work9.dan being entry 9, and its label from
// the station.conf in the same directory.
TEST(ExamctlCliTest, BankCheckNamesTheMenuEntryBesideAStationConf) {
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work9.dan").status, 0);
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work10.dan").status, 0);
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work2.dan").status, 0);
  // Without station.conf nothing can be known about the menu.
  EXPECT_EQ(Examctl(dir, "bank check work9.dan").out.find("menu"), std::string::npos);

  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  ASSERT_EQ(Examctl(dir, "labels set 9 'Моя тема'").status, 0);
  // One bank for each answer: entry 9 has a label set here, entry 10 is still blank and so gets
  // advice, and entry 2 lies outside the range labels set accepts and has a text of its own.
  const auto checked = Examctl(dir, "bank check work9.dan work10.dan work2.dan");
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_NE(checked.out.find("work9.dan: note: appears in the station's menu as entry 9 "
                             "\"Моя тема\"\n"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("work10.dan: note: menu entry 10 is blank in the station's menu; "
                             "give it a label with examctl labels set 10 TEXT\n"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("work2.dan: note: appears in the station's menu as entry 2 "
                             "\"Тест к главе 2\"\n"),
            std::string::npos)
      << checked.out;

  dir.Write("station.conf", dir.Read("station.conf") + "label9 = again\n");
  const auto refused = Examctl(dir, "bank check work9.dan");
  EXPECT_NE(refused.out.find("work9.dan: warning: the station here will not start: "
                             "station.conf:8: параметр label9 задан повторно\n"),
            std::string::npos)
      << refused.out;
}

}  // namespace
}  // namespace exam::admin
