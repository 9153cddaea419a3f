// The examctl program itself: its commands, streams and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;
using fixtures::GiftQuestions;

// Moves on by one character after each match, so overlapping ones count too: "aa" is found three
// times in "aaaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ExamctlCliTest, HelpVersionAndUsage) {
  TempDir dir;
  const auto help = Examctl(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status: 0 done, 1 errors"), std::string::npos) << help.out;
  EXPECT_EQ(Examctl(dir, "bank build --help").status, 0);
  // The version is the build's project version, the one the package carries.
  const auto version = Examctl(dir, "--version");
  EXPECT_EQ(version.status, 0);
  // The version macro is a string literal, joined to its neighbours at compile time, so the whole
  // output is compared, line end included.
  EXPECT_EQ(version.out, "examctl " EXAM_PROJECT_VERSION "\n");
  EXPECT_EQ(Examctl(dir, "").status, 64);
  EXPECT_EQ(Examctl(dir, "bank frobnicate").status, 64);
  EXPECT_EQ(Examctl(dir, "results --delimiter ';'").status, 64) << "--delimiter needs --csv";
  EXPECT_EQ(Examctl(dir, "lab init").status, 64) << "lab init needs a directory";
  // The command line itself is well formed, so a directory of banks that is not there gives 2 and
  // not the usage status 64.
  EXPECT_EQ(Examctl(dir, "lab init lab --default-codes --banks nowhere").status, 2);
}

// What lab init made passes lab check; a lab with faults does not, one line
// each, in English and in Russian alike.
TEST(ExamctlCliTest, LabCheckFindsEachFaultOfALabInEitherLanguage) {
  TempDir dir;
  // The single quotes are for the shell that runs the command, so a build directory with spaces in
  // its path still arrives as one argument.
  const std::string banks = "--banks '" EXAM_BINARY_DIR "/banks'";
  // lab init's /etc/passwd and getty lines read alike in either language.
  dir.Write("stdin.txt", "");
  ASSERT_EQ(
      fixtures::RunExamctl(dir, "lab init lab --default-codes " + banks, fixtures::kEnglish).status,
      0);
  const auto passed = Examctl(dir, "lab check lab");
  EXPECT_EQ(passed.status, 0) << passed.out << passed.err;
  EXPECT_NE(passed.out.find("Nothing in lab would stop a station or lose a record."),
            std::string::npos)
      << passed.out;

  // Three faults of different weight: a missing bank and a results file closed to its group are
  // errors, a symbolic link only a warning. That is why the summary counts 2 errors.
  std::filesystem::remove(dir / "lab/work3.dan");
  ASSERT_EQ(chmod((dir / "lab/student.rez").c_str(), 0600), 0);
  // The target is relative to the link's own directory, so it leads to lab/work1.dan, which
  // exists.
  std::filesystem::create_symlink("work1.dan", dir / "lab/work9.dan");
  const auto failed = Examctl(dir, "lab check lab");
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  for (const char* line :
       {"lab/work3.dan: error: missing: menu entry 3 opens it",
        "lab/work9.dan: warning: a symbolic link to work1.dan: a station reads what it leads to",
        "lab/student.rez: error: its group ", "2 errors: a station in lab would stop"}) {
    EXPECT_NE(failed.out.find(line), std::string::npos) << line << "\n" << failed.out;
  }
  // A directory that cannot be examined gives 2, apart from the 1 of a lab that was examined and
  // found faulty.
  EXPECT_EQ(Examctl(dir, "lab check ./absent").status, 2);
}

TEST(ExamctlCliTest, BuildCheckShowAndResults) {
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  // The check mark has no place in CP866, so the first question is refused. The other seven are
  // enough for a bank, which leaves this character as the reason.
  dir.Write("bad.gift", "Галочка \xE2\x9C\x93 {=a ~b}\n\n" + GiftQuestions(7));
  // The name .src says nothing about the format, so it has to be recognised from the content: the
  // questions build, the plain text does not, and --format settles it outright.
  dir.Write("questions.src", GiftQuestions(8));
  dir.Write("notes.src", "Просто текст\n");

  const auto built = Examctl(dir, "bank build good.gift -o work1.dan");
  EXPECT_EQ(built.status, 0) << built.err;
  // Only the end is compared, because the warning itself is printed before this summary line.
  EXPECT_TRUE(built.err.ends_with("work1.dan: 8 questions, the station asks 7; 1 warning\n"))
      << built.err;
  // Quiet, a bank built without warnings prints nothing.
  const auto quiet = Examctl(dir, "bank build good.gift -o quiet.dan -q --shuffle-answers");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");

  const auto refused = Examctl(dir, "bank build bad.gift -o work2.dan");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("bad.gift:1: error: question 1: '\xE2\x9C\x93' (U+2713)"),
            std::string::npos)
      << refused.err;
  // A refused build must leave no output file behind, not even a partial one.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "work2.dan"));

  EXPECT_EQ(Examctl(dir, "bank build notes.src -o work3.dan").status, 1);
  EXPECT_EQ(Examctl(dir, "bank build questions.src -o work3.dan").status, 0);
  EXPECT_EQ(Examctl(dir, "bank build questions.src --format gift -o work3.dan").status, 0);
  EXPECT_EQ(Examctl(dir, "bank build missing.gift -o work4.dan").status, 2);

  const auto clean = Examctl(dir, "bank check work1.dan work3.dan");
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_NE(clean.out.find("work3.dan: note: the highest mark"), std::string::npos) << clean.out;

  dir.Write("broken.dan", dir.Read("work1.dan") + "\r\n");
  const auto broken = Examctl(dir, "bank check work1.dan broken.dan");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find("broken.dan:113: error: an empty line"), std::string::npos)
      << broken.out;
  // An unreadable file decides the status even when the bank beside it passes.
  EXPECT_EQ(Examctl(dir, "bank check work1.dan missing.dan").status, 2);

  // Neither a FIFO nor a device holds examctl up.
  ASSERT_EQ(mkfifo((dir.Path() / "fifo.dan").c_str(), 0600), 0);
  // Opening a FIFO to read waits for a writer and /dev/zero never ends, so the kind of file has to
  // be checked before reading, or this test would hang. The link shows that its target is what
  // counts.
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.dan");
  const auto special = Examctl(dir, "bank check fifo.dan zero.dan");
  EXPECT_EQ(special.status, 2);
  EXPECT_NE(special.err.find("fifo.dan: not a regular file"), std::string::npos) << special.err;
  EXPECT_NE(special.err.find("zero.dan: not a regular file"), std::string::npos) << special.err;

  std::filesystem::permissions(dir.Path() / "work3.dan", std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  const auto writable = Examctl(dir, "bank check work1.dan work3.dan");
  EXPECT_EQ(writable.status, 0) << "a warning only";
  EXPECT_NE(writable.out.find("work3.dan: warning: any user can change this bank"),
            std::string::npos)
      << writable.out;
  // The warning belongs to the one file whose mode was changed; its neighbour in the same run must
  // not get it.
  EXPECT_EQ(writable.out.find("work1.dan: warning: any user"), std::string::npos) << writable.out;

  const auto gift = Examctl(dir, "bank show work1.dan --format gift");
  EXPECT_EQ(gift.status, 0) << gift.err;
  EXPECT_EQ(gift.err, "");
  // The round trip through GIFT: what show prints builds again into the same bytes.
  dir.Write("again.gift", gift.out);
  EXPECT_EQ(Examctl(dir, "bank build again.gift -o again.dan").status, 0);
  EXPECT_EQ(dir.Read("again.dan"), dir.Read("work1.dan"));
  const auto listing = Examctl(dir, "bank show broken.dan");
  // A faulty bank is still listed as far as it can be read; only the status tells of the error.
  EXPECT_EQ(listing.status, 1);
  EXPECT_NE(listing.out.find("Question 8, weight 1"), std::string::npos);

  // A record in CP866, one byte to a letter: the surname fills 21 columns, 6 letters and 15
  // spaces. The date stands month first, so 09-01-2026 is shown as 2026-09-01. The second line is
  // too short to be a record.
  dir.Write("student.rez", Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " +
                               Cp("(К/р N 3)") + " 09-01-2026\r\nbroken\r\n");
  // With no file named, results reads student.rez in the current directory. One skipped line does
  // not spoil the status as long as another is a record.
  const auto table = Examctl(dir, "results");
  EXPECT_EQ(table.status, 0);
  EXPECT_NE(table.out.find("ИВАНОВ   EL-12-99   4.5     3  2026-09-01"), std::string::npos)
      << table.out;
  EXPECT_EQ(table.err,
            "student.rez:2: warning: not a result record, skipped: too short for a "
            "record\n");
  // With a semicolon between fields the mark is written with a decimal comma.
  const auto csv = Examctl(dir, "results student.rez --csv --delimiter ';' --test 3");
  EXPECT_NE(csv.out.find("ИВАНОВ;EL-12-99;4,5;3;2026-09-01\r\n"), std::string::npos) << csv.out;
  EXPECT_EQ(Examctl(dir, "results none.rez").status, 2);
}

TEST(ExamctlCliTest, CommandLineErrorsSayWhatWasMeant) {
  // The files these commands name do not exist. Status 64 therefore also shows that arguments are
  // judged before any file is opened, which would give 2.
  struct Case {
    std::string arguments;
    std::string message;  // the first line of stderr
  };
  // A near miss such as "bild" gets a suggestion; "frobnicate" is close to nothing and gets only
  // the list of commands. These texts name every command, so adding one changes several of them.
  const Case cases[] = {
      {"bank bild x.gift",
       "'bild' is not a command of 'examctl bank' (build, check, show, proof); did "
       "you mean 'build'?"},
      {"reslts",
       "'reslts' is not a command of 'examctl' (bank, results, report, codes, lab, labels); did "
       "you mean 'results'?"},
      {"bank frobnicate",
       "'frobnicate' is not a command of 'examctl bank' (build, check, show, proof)"},
      {"bank", "'examctl bank' needs a command: build, check, show, proof"},
      {"--frob",
       "'--frob' is not an option of 'examctl', which needs a command: bank, results, report, "
       "codes, lab, labels"},
      {"bank build x.gift -o y.dan --frob", "not expected here: --frob"},
      {"results --csv --delimiter ':'",
       "--delimiter: the delimiter must be ',' (a comma) or ';' (a semicolon), not ':'"},
      {"bank build x.gift -o y.dan --format yaml",
       "--format: 'yaml' is not one of: gift, aiken, xml, moodle-xml"},
      {"results --test 13", "--test: '13' is not a number from 1 to 12"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const auto o = Examctl(dir, c.arguments);
    EXPECT_EQ(o.status, 64) << c.arguments;
    // Without a line end find gives npos, and substr then takes the whole text, so a one-line
    // message compares just as well.
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "examctl: error: " + c.message) << c.arguments;
  }
}

TEST(ExamctlCliTest, RightAnswersFirstAreReportedAndShuffledOnRequest) {
  TempDir dir;
  std::string source;
  // The right answer is first in all eight questions, the pattern the warning reports. Five
  // distinct answers give the shuffle something to move.
  for (int n = 1; n <= 8; ++n) source += "Q" + std::to_string(n) + " {=a ~b ~c ~d ~e}\n\n";
  dir.Write("first.gift", source);
  const auto plain = Examctl(dir, "bank build first.gift -o plain.dan");
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.err.find("first.gift: warning: the best answer stands first in 8 of 8 "
                           "questions"),
            std::string::npos)
      << plain.err;
  const auto shuffled = Examctl(dir, "bank build first.gift -o one.dan --shuffle-answers");
  EXPECT_EQ(shuffled.err.find("stands first"), std::string::npos) << shuffled.err;
  // The bare option means a seed of 1, so both files must be equal. The result depends on the seed
  // alone, which makes a shuffled bank repeatable.
  Examctl(dir, "bank build first.gift -o again.dan --shuffle-answers=1");
  Examctl(dir, "bank build first.gift -o seven.dan --shuffle-answers=7");
  EXPECT_EQ(dir.Read("one.dan"), dir.Read("again.dan"));
  EXPECT_NE(dir.Read("one.dan"), dir.Read("plain.dan"));
  EXPECT_NE(dir.Read("one.dan"), dir.Read("seven.dan"));
  // Shuffling only changes the order of answers and their values, so the size of the bank stays.
  EXPECT_EQ(dir.Read("one.dan").size(), dir.Read("plain.dan").size());
}

TEST(ExamctlCliTest, ResultsOfAFileThatIsNoResultsFile) {
  TempDir dir;
  std::string lines;
  // Ten of the 25 lines are warned of one by one; the other 15 appear only as the count in the
  // final error.
  for (int n = 1; n <= 25; ++n) lines += "line " + std::to_string(n) + "\r\n";
  dir.Write("notes.txt", lines);
  const auto o = Examctl(dir, "results notes.txt");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("notes.txt:10: warning:"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("notes.txt:11:"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("examctl: error: notes.txt is not a results file: no line of it is a "
                       "result record (15 more not shown)"),
            std::string::npos)
      << o.err;
  // Not even a table header is printed when the file is refused, so a program reading the output
  // gets nothing.
  EXPECT_EQ(o.out, "");
}

TEST(ExamctlCliTest, SpreadsheetsForTheUsersLocale) {
  TempDir dir;
  dir.Write("student.rez", Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " +
                               Cp("(К/р N 3)") + " 09-01-2026\r\n");
  const auto xlsx = Examctl(dir, "results --xlsx marks.xlsx");
  EXPECT_EQ(xlsx.status, 0) << xlsx.err;
  // These four bytes open a zip archive, which an .xlsx file is; the content of the sheets is not
  // examined here.
  EXPECT_TRUE(dir.Read("marks.xlsx").starts_with("PK\x03\x04")) << "a zip archive";
  const auto piped = Examctl(dir, "results --xlsx -");
  EXPECT_TRUE(piped.out.starts_with("PK\x03\x04"));
  // Two output formats at once are a usage error, while a directory that does not exist is a
  // failure to write and gives 2.
  EXPECT_EQ(Examctl(dir, "results --xlsx a.xlsx --csv").status, 64);
  EXPECT_EQ(Examctl(dir, "results --xlsx /no/such/dir/a.xlsx").status, 2);

  EXPECT_NE(Examctl(dir, "results --csv").out.find("ИВАНОВ,EL-12-99,4.5,3"), std::string::npos);
  // Placed after the checks that need no Russian locale, so those have run even where the rest is
  // skipped.
  if (!fixtures::RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  // A non-empty LC_ALL overrides LANG, so it is emptied here to let the Russian locale through.
  // That locale brings the decimal comma and, with it, the semicolon between fields.
  const auto russian = Examctl(dir, "results --csv", "", "LANG=ru_RU.UTF-8 LC_ALL=");
  EXPECT_NE(russian.out.find("ИВАНОВ;EL-12-99;4,5;3"), std::string::npos) << russian.out;
  // A comma asked for as the delimiter brings the decimal point back, or 4,5 would read as two
  // fields.
  const auto forced = Examctl(dir, "results --csv --delimiter ,", "", "LANG=ru_RU.UTF-8 LC_ALL=");
  EXPECT_NE(forced.out.find("ИВАНОВ,EL-12-99,4.5,3"), std::string::npos) << forced.out;
  // The terminal writes numbers as the CSV does.
  const auto table = Examctl(dir, "results", "", "LANG=ru_RU.UTF-8 LC_ALL=");
  EXPECT_NE(table.out.find("ИВАНОВ   EL-12-99     4,5 "), std::string::npos) << table.out;
  const auto summary = Examctl(dir, "results --summary", "", "LANG=ru_RU.UTF-8 LC_ALL=");
  EXPECT_NE(summary.out.find("4,50"), std::string::npos) << summary.out;
  // The point must be gone from the whole summary, not only from the one figure found above.
  EXPECT_EQ(summary.out.find("4.5"), std::string::npos) << summary.out;
  EXPECT_NE(Examctl(dir, "results").out.find(" 4.5 "), std::string::npos);
}

TEST(ExamctlCliTest, DashIsStandardInputAndOutput) {
  TempDir dir;
  const std::string source = GiftQuestions(8);
  dir.Write("good.gift", source);
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work1.dan").status, 0);
  const std::string bank = dir.Read("work1.dan");

  // With the bank on standard output, the messages must all go to stderr, or they would end up in
  // the bank's bytes. The comparison with the file built before proves that none did.
  const auto built = Examctl(dir, "bank build - -o -", source);
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.out, bank);
  EXPECT_TRUE(built.err.ends_with("<stdout>: 8 questions, the station asks 7; 1 warning\n"))
      << built.err;
  // The dash must not be taken for a file name.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "-"));

  const auto checked = Examctl(dir, "bank check -", bank);
  EXPECT_EQ(checked.status, 0);
  // Input from a pipe has no name, so messages put <stdin> where a file name would stand.
  EXPECT_NE(checked.out.find("<stdin>: note: the highest mark"), std::string::npos) << checked.out;
  EXPECT_NE(Examctl(dir, "bank show -", bank).out.find("Question 8, weight 1"), std::string::npos);
  // No record at all: not a results file.
  const auto results = Examctl(dir, "results -", "broken\r\n");
  EXPECT_EQ(results.status, 1);
  EXPECT_NE(results.err.find("<stdin>:1: warning:"), std::string::npos) << results.err;
}

TEST(ExamctlCliTest, SkipUnfitLeavesOutWhatTheStationCannotAskAndBuildsTheRest) {
  TempDir dir;
  // Eight questions that fit, a text too long and a picture.
  dir.Write("unfit.gift", GiftQuestions(8) + "\n" + std::string(250, 'x') +
                              " {=a ~b}\n\n[html]<img src=\"s.png\"> Что здесь? {=a ~b}\n");
  const auto refused = Examctl(dir, "bank build unfit.gift -o work1.dan");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("unfit.gift:65: error: question 9 does not fit its 3 lines"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("unfit.gift: note: only 1 question breaks the station's limits; "
                             "--skip-unfit would leave it out and build the other 9"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "work1.dan"));

  const auto built = Examctl(dir, "bank build unfit.gift -o work1.dan --skip-unfit");
  EXPECT_EQ(built.status, 0) << built.err;
  EXPECT_NE(built.err.find("unfit.gift:65: warning: left out: question 9 does not fit"),
            std::string::npos)
      << built.err;
  EXPECT_NE(built.err.find("unfit.gift:67: warning: left out: question 10 shows a picture"),
            std::string::npos)
      << built.err;
  // Ten questions less two leave 8. The 3 warnings are one for each question left out and the one
  // these eight questions give when built alone.
  EXPECT_TRUE(
      built.err.ends_with("work1.dan: 8 questions, the station asks 7; 2 left out; 3 "
                          "warnings\n"))
      << built.err;
  // The same bytes as the eight questions built alone.
  dir.Write("eight.gift", GiftQuestions(8));
  ASSERT_EQ(Examctl(dir, "bank build eight.gift -o eight.dan").status, 0);
  // Leaving questions out must not touch the others: no gap, no shifted line, no trace of the two
  // in the bank.
  EXPECT_EQ(dir.Read("work1.dan"), dir.Read("eight.dan"));

  // What remains is still held to at least 7 questions.
  dir.Write("few.gift", GiftQuestions(6) + "\n" + std::string(250, 'x') + " {=a ~b}\n");
  // Seven questions less the long one leave 6, below the minimum, so the option cannot rescue this
  // bank and nothing is written.
  const auto few = Examctl(dir, "bank build few.gift -o few.dan --skip-unfit");
  EXPECT_EQ(few.status, 1);
  EXPECT_NE(few.err.find("error: 6 questions; a bank needs at least 7"), std::string::npos)
      << few.err;
  EXPECT_TRUE(few.err.ends_with("few.dan: not written; 1 error, 2 warnings\n")) << few.err;
}

TEST(ExamctlCliTest, TheReasonOfARefusalOutlivesTheCapOnWarnings) {
  TempDir dir;
  std::string source;
  // Pictures are said question by question; the routine warnings once.
  for (int n = 1; n <= 150; ++n) {
    source += "[html]<img src=\"p.png\"> Вопрос " + std::to_string(n) + " {=да ~нет}\n\n";
  }
  dir.Write("big.gift", source);
  const auto o = Examctl(dir, "bank build big.gift -o work1.dan");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("big.gift:201: error: 150 questions; a bank holds at most 100"),
            std::string::npos)
      << o.err;
  // Past the cap, warnings and notes shrink to one line with their number, but the error that
  // explains the refusal is still printed in full.
  EXPECT_NE(o.err.find("big.gift: note: and 51 more warnings and notes"), std::string::npos)
      << o.err;
  // The totals count everything, shown or not: 150 warnings for the pictures and 2 that are given
  // once for the whole file.
  EXPECT_TRUE(o.err.ends_with("work1.dan: not written; 1 error, 152 warnings\n")) << o.err;
}

TEST(ExamctlCliTest, ResultsWhoseLineEndsBecameLfAreReadWithANote) {
  TempDir dir;
  const std::string record =
      Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " + Cp("(К/р N 3)") + " 09-01-2026";
  // Line ends are mixed on purpose: the first and third records end in LF alone, the second in CR
  // LF. The note therefore counts 2 lines, while the table holds all three records.
  dir.Write("student.rez", record + "\n" + record + "\r\n" + record + "\n");
  const auto table = Examctl(dir, "results");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(Occurrences(table.out, "ИВАНОВ   EL-12-99   4.5     3  2026-09-01"), 3u) << table.out;
  // The whole of stderr is compared, so a changed line end gives one note for the file and no
  // warning for each line.
  EXPECT_EQ(table.err,
            "student.rez: note: 2 lines end with LF alone, not CR LF as the station writes them "
            "(the file was copied through a tool that converts line ends); they are read all the "
            "same\n");
  const auto report = Examctl(dir, "report -o report.html");
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(dir.Read("report.html").find("ИВАНОВ"), std::string::npos);

  // A file no record can be read from is no results file, for both.
  dir.Write("notes.rez", "just a line\r\n");
  EXPECT_EQ(Examctl(dir, "results notes.rez").status, 1);
  const auto refused = Examctl(dir, "report notes.rez -o notes.html");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("examctl: error: notes.rez is not a results file"), std::string::npos)
      << refused.err;
  // The refusal comes before the report is written, so no empty report is left.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "notes.html"));
  // An empty one, as lab init makes it, is fine.
  dir.Write("empty.rez", "");
  // No lines at all is a station nobody has used yet, unlike lines of which none is a record.
  EXPECT_EQ(Examctl(dir, "results empty.rez").status, 0);
}

TEST(ExamctlCliTest, ItemsHelpDefinesTheFiguresAndHowMoodlesDiffer) {
  TempDir dir;
  const auto help = Examctl(dir, "results items --help");
  EXPECT_EQ(help.status, 0);
  // Each phrase is searched for as it stands, so the help must not break a line inside one of
  // them.
  for (const std::string words :
       {"Facility: the mean score over the best score", "SD: the standard deviation",
        "Discrimination: the correlation of the question's score with the rest",
        "Moodle's quiz statistics", "the question included"}) {
    EXPECT_NE(help.out.find(words), std::string::npos) << words << "\n" << help.out;
  }
}

TEST(ExamctlCliTest, OutputThatCannotBeWrittenIsAFailure) {
  // Every write to /dev/full fails for lack of space, which stands in for a full disk. Systems
  // without the device skip the test.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work1.dan").status, 0);
  for (const std::string command : {"bank show work1.dan", "bank build good.gift -o -"}) {
    // The shell line is written out here because Examctl collects standard output itself, and this
    // test has to send it to /dev/full. Only stderr is kept, in a file read back below.
    const std::string shell = "cd '" + dir.Path().string() +
                              "' && LC_ALL=C.UTF-8 '" EXAM_BINARY_DIR "/src/admin/examctl' " +
                              command + " >/dev/full 2>stderr.txt";
    const int raw = std::system(shell.c_str());
    // std::system returns a wait status, not the exit status. A program ended by a signal becomes
    // -1, so a crash cannot pass for the expected 2.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2) << command;
    EXPECT_NE(dir.Read("stderr.txt").find("examctl: error: <stdout>: cannot be written"),
              std::string::npos)
        << command << ": " << dir.Read("stderr.txt");
  }
}

TEST(ExamctlCliTest, CodesFromStdin) {
  TempDir dir;
  // Three codes, each entered twice as at a prompt that asks for confirmation.
  const auto set = Examctl(dir, "codes set .", "abc\nabc\ndef\ndef\nghi\nghi\n");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "station.conf"));
  // The second entry differs from the first, so the set is refused. With no directory named, the
  // current one is meant.
  EXPECT_EQ(Examctl(dir, "codes set", "abc\nabd\n").status, 1);
}

// Shared by the tests below, which need a station.conf before they can set or show labels.
const std::string kCodes = "abc\nabc\ndef\ndef\nghi\nghi\n";

TEST(ExamctlCliTest, LabelsAreSetShownAndKeptBesideTheCodes) {
  TempDir dir;
  // Labels are kept in the file that codes set creates, so without it the command fails and must
  // not create one holding labels alone.
  const auto early = Examctl(dir, "labels set 9 'Моя тема'");
  EXPECT_EQ(early.status, 2);
  EXPECT_NE(early.err.find("set the lock codes first (examctl codes set"), std::string::npos)
      << early.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "station.conf"));

  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  // The banks of the entries, as in a lab's directory.
  for (int entry = 1; entry <= 9; ++entry) {
    // The build has eight banks, so entry 9 gets a copy of work8.dan. With a usable bank behind it
    // the label draws no warning, which the empty stderr below relies on.
    std::filesystem::copy_file(std::filesystem::path(EXAM_BINARY_DIR) / "banks" /
                                   ("work" + std::to_string(std::min(entry, 8)) + ".dan"),
                               dir.Path() / ("work" + std::to_string(entry) + ".dan"));
  }
  // Spaces around the label are dropped, as the reply shows.
  const auto set = Examctl(dir, "labels set 9 '  Моя тема '");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.err, "");
  EXPECT_EQ(set.out, "Menu entry 9 reads \"Моя тема\"; the station shows it when it starts.\n");
  // The last argument names the directory, here the current one; the next line leaves it out and
  // means the same. An empty label blanks the entry again.
  EXPECT_EQ(Examctl(dir, "labels set 12 Итоговый .").status, 0);
  EXPECT_EQ(Examctl(dir, "labels set 12 ''").out, "Menu entry 12 is blank.\n");
  // New codes keep the labels.
  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  const auto shown = Examctl(dir, "labels show");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find(" 8  work8.dan   Тест к главе 12\n 9  work9.dan   Моя тема\n"
                           "10  work10.dan  (blank)\n"),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("12  work12.dan  (blank)\n"), std::string::npos) << shown.out;
  // The mode codes set gave the new file, for the kiosk account's group to
  // read it, outlasts every change of a label.
  using std::filesystem::perms;
  // Mode 0640 exactly: the mask keeps the nine permission bits, and equality also proves that
  // other users got none.
  EXPECT_EQ(std::filesystem::status(dir.Path() / "station.conf").permissions() & perms::all,
            perms::owner_read | perms::owner_write | perms::group_read);
}

// A label over a bank the station cannot load is kept, with a warning: the
// student would meet the station's bank error only after typing surname
// and group.
TEST(ExamctlCliTest, ALabelOverAMissingBankIsWarnedOfAndMarked) {
  TempDir dir;
  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  // Four ways for a bank to be unusable, one for each free entry: 9 a FIFO, 10 no file, 11 a file
  // that breaks off after one line, 12 an empty file.
  dir.Write("work11.dan", "Вопрос\r\n");
  dir.Write("work12.dan", "");
  // A FIFO is refused without waiting for a writer.
  ASSERT_EQ(mkfifo((dir.Path() / "work9.dan").c_str(), 0600), 0);
  struct Case {
    int entry;
    std::string warning;
  };
  const Case cases[] = {
      {9,
       "examctl: warning: ./work9.dan: not a regular file; a student who picks menu entry 9 gets "
       "the station's bank error\n"},
      {10,
       "examctl: warning: ./work10.dan does not exist; a student who picks menu entry 10 gets "
       "the station's bank error\n"},
      {11,
       "examctl: warning: ./work11.dan: the station stops with a read error on it (examctl "
       "bank check ./work11.dan); a student who picks menu entry 11 gets the station's bank "
       "error\n"},
      {12,
       "examctl: warning: ./work12.dan holds 0 questions; the station needs at least 7 "
       "(examctl bank check ./work12.dan); a student who picks menu entry 12 gets the "
       "station's bank error\n"},
  };
  for (const auto& c : cases) {
    const auto set = Examctl(dir, "labels set " + std::to_string(c.entry) + " 'Контрольная 2'");
    EXPECT_EQ(set.status, 0) << set.err;
    // The warning is the whole of stderr, and the status stays 0 because the label has been stored
    // all the same.
    EXPECT_EQ(set.err, c.warning);
  }
  const auto shown = Examctl(dir, "labels show");
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The listing marks the entry and stderr gives the reason, so the table keeps one line for an
  // entry.
  EXPECT_NE(shown.out.find("10  work10.dan  Контрольная 2  (no usable bank)\n"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.err.find("examctl: warning: ./work10.dan does not exist\n"), std::string::npos)
      << shown.err;
  // A blank entry is no one's choice: it is not marked.
  ASSERT_EQ(Examctl(dir, "labels set 10 ''").status, 0);
  EXPECT_NE(Examctl(dir, "labels show").out.find("10  work10.dan  (blank)\n"), std::string::npos);
}

struct RefusedLabelCase {
  const char* arguments;
  // 1 for a label the station cannot show, 64 for an entry that is not open to labels.
  int status;
  const char* message;  // on stderr
};

TEST(ExamctlCliTest, LabelsTheStationCannotShowAreRefused) {
  // The arguments pass through a shell, so printf there makes the tab and the single byte 351
  // octal, which is not UTF-8 by itself. The check mark has a plain form to suggest, the Chinese
  // character has none. The first label is one character over 42.
  const RefusedLabelCase cases[] = {
      {"labels set 9 xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1,
       "examctl: error: label9: the label is 43 characters long; a menu entry holds 42\n"},
      {"labels set 10 'Тест ✓'", 1,
       "examctl: error: label10: the label holds '✓' (U+2713), which the station cannot show (it "
       "has no place in CP866); write + instead\n"},
      {"labels set 10 'Тест 中'", 1,
       "examctl: error: label10: the label holds '中' (U+4E2D), which the station cannot show (it "
       "has no place in CP866)\n"},
      {"labels set 11 \"$(printf 'a\\tb')\"", 1,
       "examctl: error: label11: the label holds the control character U+0009\n"},
      {"labels set 12 \"$(printf 'caf\\351')\"", 1,
       "examctl: error: label12: the label is not UTF-8 text\n"},
      {"labels set 8 'Глава 8'", 64, "examctl: error: ENTRY: '8' is not a number from 9 to 12\n"},
  };
  for (const RefusedLabelCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    // A new directory for each case, so nothing left by one label can affect the next.
    TempDir dir;
    ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
    const std::string before = dir.Read("station.conf");
    const auto refused = Examctl(dir, c.arguments);
    EXPECT_EQ(refused.status, c.status);
    // Only the beginning is compared, because further text may follow the message.
    EXPECT_EQ(refused.err.substr(0, std::string(c.message).size()), c.message) << refused.err;
    // A refused label must leave station.conf exactly as it was, since the codes are kept in it
    // too.
    EXPECT_EQ(dir.Read("station.conf"), before);
  }
}

// Dashes and typographic quotes become the plain forms bank build writes,
// with a note that says so.
TEST(ExamctlCliTest, ALabelTakesThePlainFormsOfDashesAndQuotes) {
  TempDir dir;
  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  const auto set = Examctl(dir, "labels set 9 'Тема 9 — «Редакторы»'");
  EXPECT_EQ(set.status, 0) << set.err;
  // The reply shows the label as stored, after the replacement, so the operator sees what the
  // station will show. Quotes inside the label are not escaped.
  EXPECT_EQ(set.out,
            "Menu entry 9 reads \"Тема 9 - \"Редакторы\"\"; the station shows it when it "
            "starts.\n");
  EXPECT_TRUE(fixtures::Has(set.err,
                            "examctl: note: label9: characters CP866 lacks are written in plain "
                            "forms: — as -, « as \", » as \"\n"))
      << set.err;
  EXPECT_TRUE(fixtures::Has(dir.Read("station.conf"), "label9 = Тема 9 - \"Редакторы\"\n"))
      << dir.Read("station.conf");
}

TEST(ExamctlCliTest, BankCheckNamesTheMenuEntryBesideAStationConf) {
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  // All three banks come from one source, so what the check says of the menu can depend only on
  // the file name and station.conf.
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work9.dan").status, 0);
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work10.dan").status, 0);
  ASSERT_EQ(Examctl(dir, "bank build good.gift -o work2.dan").status, 0);
  // Without station.conf nothing can be known about the menu.
  EXPECT_EQ(Examctl(dir, "bank check work9.dan").out.find("menu"), std::string::npos);

  ASSERT_EQ(Examctl(dir, "codes set", kCodes).status, 0);
  ASSERT_EQ(Examctl(dir, "labels set 9 'Моя тема'").status, 0);
  // The three cases in one run: entry 9 has a label, entry 10 is blank, and entry 2 has a title
  // that was never set here. All are notes, so the status stays 0.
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

  // A second label9 makes the file one the station refuses. The check passes on the reason with
  // its line, 8, the one just added, so a good bank is not taken for a working station.
  dir.Write("station.conf", dir.Read("station.conf") + "label9 = again\n");
  const auto refused = Examctl(dir, "bank check work9.dan");
  EXPECT_NE(refused.out.find("work9.dan: warning: the station here will not start: "
                             "station.conf:8: параметр label9 задан повторно\n"),
            std::string::npos)
      << refused.out;
}

}  // namespace
}  // namespace exam::admin
