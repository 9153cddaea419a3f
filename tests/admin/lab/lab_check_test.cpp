// `examctl lab check`: a lab with one fault, found as the line that names
// it, and the exit status that says whether a station would stop or lose a
// record.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <vector>

#include "admin/core/installed_files.h"
#include "admin/lab/init_command.h"
#include "admin/lab/lab_check_command.h"
#include "admin/lab/secret_input.h"
#include "records/station_settings.h"
#include "support/file_fixture.h"
#include "support/system_account.h"
#include "support/temp_dir.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using exam::fixtures::TestUser;
using exam::fixtures::WriteFileBytes;

// Builds a lab on disk that passes the check, breaks something in it, and compares the printed
// lines and the exit status with those expected. LabCheck calls RunLabCheck within the test
// process and gathers its status and both streams; GoodLab makes the files and offers the
// operations that spoil them. Status 0 still allows notes and warnings, 1 goes with an error
// found, and 2 with a directory that could not be read at all. The tables of file faults make a
// new lab for each case, while the tests with a kiosk account need root and keep one lab
// throughout.
struct Check {
  int status = -1;
  std::string out, err;
};

// Without an account the check speaks of the lab's group. The shadow file is a parameter so that a
// test can present a login state of its own making and leave the system's file alone.
Check LabCheck(const std::filesystem::path& dir,
               const std::optional<std::string>& account = std::nullopt,
               const std::filesystem::path& shadow = "/etc/shadow") {
  std::ostringstream out, err;
  Check check;
  LabCheckRequest request{dir, account};
  request.accountSources.shadowFile = shadow;
  check.status = RunLabCheck(request, out, err);
  check.out = out.str();
  check.err = err.str();
  return check;
}

// The check names a group that has no entry by its number, so the expected text falls back to the
// number too. The name is copied into the returned string at once, because getgrgid's entry may be
// overwritten by a later call.
std::string GroupName() {
  const group* entry = getgrgid(getegid());
  return entry != nullptr ? entry->gr_name : std::to_string(getegid());
}

// A lab as lab init leaves it: the demo banks, the results file and the
// journal the group appends to, station.conf the group reads, a directory
// only its owner writes.
class GoodLab {
 public:
  // Banks 1 to 8 are the ones a station needs with the default settings. Entries 9 and 10 stay
  // without a bank, and cases below add a bank for 9 or a label for 10. Each mode is set
  // explicitly, since copy_file carries over whatever mode the built bank has.
  GoodLab() {
    for (int n = 1; n <= 8; ++n) {
      const std::string name = "work" + std::to_string(n) + ".dan";
      std::filesystem::copy_file(std::filesystem::path(EXAM_BINARY_DIR) / "banks" / name,
                                 lab / name);
      Mode(name, 0644);
    }
    Write("student.rez", "", 0660);
    Write("answers.jsonl", "", 0660);
    Write("station.conf", FormatStationSettings(DefaultLockCodes()), 0640);
    // With 0750 the group can enter the directory but create nothing in it. That is why a missing
    // student.rez is an error in this lab and only a warning once a case sets 0770.
    Mode(".", 0750);
  }

  // The mode is set after the bytes are written, so it depends neither on the umask nor on the
  // mode of a file that was there before.
  void Write(const std::string& name, const std::string& bytes, mode_t mode) const {
    WriteFileBytes(lab / name, bytes);
    Mode(name, mode);
  }
  void Mode(const std::string& name, mode_t mode) const {
    // ASSERT_EQ works only in a function that returns void, so the constructor sets its modes
    // through this one. A failure leaves Mode alone: it is recorded, and the calling test goes on.
    ASSERT_EQ(chmod((lab / name).c_str(), mode), 0) << name;
  }
  // The file is removed first because mkfifo refuses a name that exists. No process holds the
  // other end, so a check that opened the FIFO with a plain blocking read would hang the test
  // here.
  void Fifo(const std::string& name) const {
    std::filesystem::remove(lab / name);
    ASSERT_EQ(mkfifo((lab / name).c_str(), 0660), 0);
  }
  // The target is stored as given: a relative one such as codes.conf is looked up from the lab's
  // directory, and it need not exist. Removing a name that is absent does nothing, so a link can
  // also be put where the lab has no file.
  void Link(const std::string& name, const std::filesystem::path& to) const {
    std::filesystem::remove(lab / name);
    std::filesystem::create_symlink(to, lab / name);
  }
  void Remove(const std::string& name) const { std::filesystem::remove(lab / name); }

  TempDir lab;
};

// One fault and what the check says of it. The line is compared only with the beginning of an
// output line, so it may stop short where the rest varies, as after "a symbolic link to ". A
// status of 1 goes with the lines that say error, 0 with warnings and notes.
struct FaultCase {
  const char* fault;
  std::function<void(const GoodLab&)> make;
  std::string line;  // after "<lab>/"; "<g>" stands for the lab's group
  int status;
};

TEST(LabCheckTest, ALabAsLabInitLeavesItPasses) {
  // Notes are allowed in a lab that passes; only errors and warnings are ruled out, and the
  // closing sentence must be there.
  const GoodLab good;
  const TempDir& lab = good.lab;
  const auto check = LabCheck(lab.Path());
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_EQ(check.out.find("error:"), std::string::npos) << check.out;
  EXPECT_EQ(check.out.find("warning:"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("Nothing in " + lab.Path().string() +
                           " would stop a station or lose a record."),
            std::string::npos)
      << check.out;
}

TEST(LabCheckTest, EachFaultIsOneLineAndAnErrorWhenAStationWouldStopOrLoseARecord) {
  // The second of the four labels belongs to menu entry 10, since the first is that of entry 9.
  // GoodLab has no work10.dan, so the label alone makes the missing bank an error.
  const std::string settingsWithLabel =
      FormatStationSettings(DefaultLockCodes(), {"", "Своя тема", "", ""});
  // Near pairs mark the border between error and warning: station.conf writable by any user (0642)
  // is refused by the station, while one writable by its group (0660) is only warned about. The
  // bank of gigabytes is 8 << 30 = 8589934592 bytes long, but resize_file only extends its length,
  // so on a file system with sparse files it takes hardly any disk space.
  const FaultCase cases[] = {
      {"a bank of the menu missing", [](auto& t) { t.Remove("work3.dan"); },
       "work3.dan: error: missing: menu entry 3 opens it, and the station stops there", 1},
      {"a bank that is a FIFO", [](auto& t) { t.Fifo("work2.dan"); },
       "work2.dan: error: a FIFO: the station cannot read a bank from it", 1},
      {"a bank the station cannot read", [](auto& t) { t.Write("work4.dan", "no bank\r\n", 0644); },
       "work4.dan:1: error: the file ends inside question 1", 1},
      {"a bank of gigabytes, read by nobody",
       [](auto& t) { std::filesystem::resize_file(t.lab / "work4.dan", std::uintmax_t{8} << 30); },
       "work4.dan: error: 8589934592 bytes, larger than any bank the station can read (1048576 at "
       "most): it is not read",
       1},
      {"a bank its group cannot read", [](auto& t) { t.Mode("work5.dan", 0600); },
       "work5.dan: error: its group <g> cannot read it: the station stops when a student "
       "chooses menu entry 5",
       1},
      {"a bank any user may write", [](auto& t) { t.Mode("work6.dan", 0666); },
       "work6.dan: warning: any user can change this bank", 0},
      {"a bank its group may write", [](auto& t) { t.Mode("work6.dan", 0664); },
       "work6.dan: warning: its group <g> can change this bank", 0},
      {"a bank behind a blank entry",
       [](auto& t) { t.Write("work9.dan", t.lab.Read("work1.dan"), 0644); },
       "work9.dan: note: menu entry 9 is blank, but a student who chooses it gets this bank", 0},
      {"a labelled entry without its bank",
       [&](auto& t) { t.Write("station.conf", settingsWithLabel, 0640); },
       "work10.dan: error: missing, but station.conf gives menu entry 10 a label", 1},
      {"a bank that is a link", [](auto& t) { t.Link("work7.dan", t.lab / "work1.dan"); },
       "work7.dan: warning: a symbolic link to ", 0},
      {"a bank that is a link to nothing", [](auto& t) { t.Link("work7.dan", "gone.dan"); },
       "work7.dan: error: it leads to nothing", 1},
      {"no station.conf", [](auto& t) { t.Remove("station.conf"); },
       "station.conf: note: missing: the default lock codes QZM, WXP and VNB apply", 0},
      {"station.conf the station refuses", [](auto& t) { t.Write("station.conf", "x\n", 0640); },
       "station.conf:1: error: ", 1},
      {"station.conf its group cannot read", [](auto& t) { t.Mode("station.conf", 0600); },
       "station.conf: error: its group <g> cannot read it: the station stops at once", 1},
      {"station.conf any user may write", [](auto& t) { t.Mode("station.conf", 0642); },
       "station.conf: error: any user can write it, so the station refuses it", 1},
      {"station.conf its group may write", [](auto& t) { t.Mode("station.conf", 0660); },
       "station.conf: warning: its group <g> can write it: a kiosk account could set codes", 0},
      {"station.conf that is a link",
       [](auto& t) {
         // The settings are moved, not deleted, so the link leads to a valid regular file and
         // being a link is the only thing wrong with it.
         std::filesystem::rename(t.lab / "station.conf", t.lab / "codes.conf");
         t.Link("station.conf", "codes.conf");
       },
       "station.conf: warning: a symbolic link to codes.conf: ", 0},
      {"station.conf that is a FIFO", [](auto& t) { t.Fifo("station.conf"); },
       "station.conf: error: a FIFO: the station does not start with it", 1},
      {"no student.rez in a directory the stations cannot write",
       [](auto& t) { t.Remove("student.rez"); },
       "student.rez: error: missing, and the stations cannot create it", 1},
      {"no student.rez in a directory the stations can write",
       [](auto& t) {
         // Mode 0770 also draws the warning about the directory itself. The expected line is
         // therefore looked for among the others, not taken as the whole output.
         t.Remove("student.rez");
         t.Mode(".", 0770);
       },
       "student.rez: warning: missing: the first station creates it as its account", 0},
      {"student.rez its group cannot append to", [](auto& t) { t.Mode("student.rez", 0640); },
       "student.rez: error: its group <g> cannot append to it", 1},
      {"student.rez that is a FIFO", [](auto& t) { t.Fifo("student.rez"); },
       "student.rez: error: a FIFO: every record written there is lost", 1},
      {"no answers.jsonl", [](auto& t) { t.Remove("answers.jsonl"); },
       "answers.jsonl: note: missing: the stations keep no answer journal", 0},
      {"answers.jsonl that leads to a device",
       [](auto& t) { t.Link("answers.jsonl", "/dev/null"); },
       "answers.jsonl: error: it leads to no regular file", 1},
      {"a directory its group may write", [](auto& t) { t.Mode(".", 0770); },
       ": warning: its group <g> can add, remove and replace files in it", 0},
      {"a directory any user may write", [](auto& t) { t.Mode(".", 0757); },
       ": warning: any user can add, remove and replace files in it", 0},
      {"a directory its group cannot enter", [](auto& t) { t.Mode(".", 0700); },
       ": error: its group <g> cannot enter it", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const GoodLab fresh;
    c.make(fresh);
    std::string line = c.line;
    if (const auto at = line.find("<g>"); at != std::string::npos) line.replace(at, 3, GroupName());
    // A line that starts with a colon is about the directory and follows its path directly, as in
    // "/tmp/x: error: ...". The others name a file, and joining the path with an empty name
    // supplies the slash, as in "/tmp/x/work3.dan: error: ...".
    const std::string expected =
        (line.front() == ':' ? fresh.lab.Path().string() : (fresh.lab / "").string()) + line;
    const auto check = LabCheck(fresh.lab.Path());
    EXPECT_EQ(check.status, c.status) << check.out << check.err;
    // The newline put before the output lets its first line match as well, so the expected text
    // must begin a line wherever it stands. Its end is left open for what may follow, such as a
    // fix.
    EXPECT_NE(("\n" + check.out).find("\n" + expected), std::string::npos) << check.out;
  }
}

TEST(LabCheckTest, ADirectoryThatCannotBeReadIsStatusTwo) {
  const TempDir lab;
  const auto check = LabCheck(lab / "no-such-lab");
  // Nothing could be checked, which is kept apart from a lab that was checked and found at fault
  // (1). The message goes to the error stream, and the text after the last colon is left open.
  EXPECT_EQ(check.status, 2);
  EXPECT_NE(check.err.find("examctl: error: " + (lab / "no-such-lab").string() + ": "),
            std::string::npos)
      << check.err;
}

TEST(LabCheckLabInitTest, LabInitEndsWithTheCheckOfWhatItMadeWhichPasses) {
  TempDir parent;
  LabInitRequest request;
  request.dir = parent / "lab";
  request.banks = std::filesystem::path(EXAM_BINARY_DIR) / "banks";
  // Three codes, each given twice in a row; StreamSecretInput takes them from this stream, and the
  // prompts go to another.
  std::istringstream in("abc\nabc\ndef\ndef\nghi\nghi\n");
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  ASSERT_EQ(RunLabInit(request, input, out, err), 0) << err.str();
  // The report of lab init has to name the same command a user could run later, and the last line
  // of this test runs that check separately on the directory made.
  EXPECT_NE(out.str().find("What examctl lab check " + request.dir.string() + " finds:\n"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Nothing in " + request.dir.string() + " would stop a station"),
            std::string::npos)
      << out.str();
  // Warnings are not ruled out here, unlike in the test of GoodLab.
  EXPECT_EQ(out.str().find("error:"), std::string::npos) << out.str();
  EXPECT_EQ(LabCheck(request.dir).status, 0);
}

// The lines of the output that name file, and the fixes they give.
std::vector<std::string> FixesFor(const std::string& out, const std::string& file) {
  std::vector<std::string> fixes;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // With position 0, rfind tries only the start of the line, so a line about another file that
    // mentions this one further on is passed over.
    if (line.rfind(file + ":", 0) != 0) continue;
    // The mark is 7 characters long, and the text after it keeps its closing parenthesis, which
    // the expected fixes therefore include. A finding without a fix yields an empty string, so
    // comparing it with an expected fix fails instead of passing unseen.
    const auto fix = line.find(" (fix: ");
    fixes.push_back(fix == std::string::npos ? "" : line.substr(fix + 7));
  }
  return fixes;
}

// A kiosk account's group, home and shell, and what it can do, tried as it.
TEST(LabCheckTest, TheKioskAccountIsCheckedAndTriedAsItself) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("excheck");
  const GoodLab good;
  const TempDir& lab = good.lab;
  // The files go to root with the kiosk's group, so the group bits of GoodLab's modes now decide
  // what the account may do. lchown would change a link itself, not what it leads to.
  for (const auto& entry : std::filesystem::directory_iterator(lab.Path())) {
    ASSERT_EQ(lchown(entry.path().c_str(), 0, kiosk.GroupId()), 0);
  }
  ASSERT_EQ(chown(lab.Path().c_str(), 0, kiosk.GroupId()), 0);
  // The lab becomes the account's home and the station its login shell, a setup in which the check
  // finds nothing to warn about.
  const std::string usermod = "/usr/sbin/usermod -d '" + lab.Path().string() + "' -s '" +
                              StationProgramPath().string() + "' " + kiosk.Name() +
                              " >/dev/null 2>&1";
  ASSERT_EQ(std::system(usermod.c_str()), 0);

  // Where no station is installed, its account cannot log in.
  const bool installed = access(StationProgramPath().c_str(), X_OK) == 0;
  const auto passed = LabCheck(lab.Path(), kiosk.Name());
  // Status and errors both follow from whether the station is installed: 0 and no error with it, 1
  // and the line about the shell without it. This lets the test run on a machine that has only the
  // build.
  EXPECT_EQ(passed.status, installed ? 0 : 1) << passed.out << passed.err;
  EXPECT_EQ(passed.out.find("warning:"), std::string::npos) << passed.out;
  EXPECT_EQ(passed.out.find(": error: ") == std::string::npos, installed) << passed.out;
  if (!installed) {
    EXPECT_NE(passed.out.find(lab.Path().string() + ": error: the account " + kiosk.Name() +
                              " has the shell " + StationProgramPath().string() +
                              ", which cannot be run"),
              std::string::npos)
        << passed.out;
  }

  // A bank it cannot read, and a file it could change.
  ASSERT_EQ(chmod((lab / "work2.dan").c_str(), 0640), 0);
  // Owner and group are now both root's, so the account falls under "others", to whom 0640 gives
  // nothing.
  ASSERT_EQ(chown((lab / "work2.dan").c_str(), 0, 0), 0);
  WriteFileBytes(lab / "notes.txt", "the lesson's plan\n");
  // The check also covers files that no station uses: this one belongs to the account, which earns
  // a warning. The status 1 below is owed to the bank.
  ASSERT_EQ(chown((lab / "notes.txt").c_str(), kiosk.Id(), kiosk.GroupId()), 0);
  auto bad = LabCheck(lab.Path(), kiosk.Name());
  EXPECT_EQ(bad.status, 1) << bad.out;
  const std::string base = lab.Path().string() + "/";
  EXPECT_NE(bad.out.find(base + "work2.dan: error: the account " + kiosk.Name() +
                         " cannot read it (Permission denied)"),
            std::string::npos)
      << bad.out;
  EXPECT_NE(
      bad.out.find(base + "notes.txt: warning: the account " + kiosk.Name() + " can change it"),
      std::string::npos)
      << bad.out;

  // student.rez made a link to a file of root's: the account cannot
  // append to it, and the fix removes the link, never opens what it leads to.
  const TempDir elsewhere;
  WriteFileBytes(elsewhere / "secret", "root's own\n");
  ASSERT_EQ(chmod((elsewhere / "secret").c_str(), 0600), 0);
  // The faults made above are still in the lab, so what follows looks only at the lines about
  // student.rez.
  good.Link("student.rez", elsewhere / "secret");
  const auto linked = LabCheck(lab.Path(), kiosk.Name());
  const std::string rez = (lab / "student.rez").string();
  EXPECT_NE(linked.out.find(rez + ": error: the account " + kiosk.Name() + " cannot append to it"),
            std::string::npos)
      << linked.out;
  for (const auto& fix : FixesFor(linked.out, rez)) {
    // rm takes away the link and leaves its target alone. Installing /dev/null then makes an empty
    // regular file with the owner, group and mode a station needs.
    EXPECT_EQ(fix, "rm " + rez + ", then install -o root -g " + kiosk.GroupName() +
                       " -m 0660 /dev/null " + rez + ")")
        << linked.out;
  }

  // An unknown account is a finding about the lab, status 1, not a failure to check it, which
  // would be 2.
  const auto missing = LabCheck(lab.Path(), "no-such-account-here");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find(lab.Path().string() +
                             ": error: there is no account named no-such-account-here"),
            std::string::npos)
      << missing.out;
}

// A file of root's outside the lab that a kiosk account made a station's
// file lead to, as it might /etc/shadow. No fix lab check prints follows
// the link: each removes it and makes the file anew.
TEST(LabCheckTest, EveryFixForALinkRemovesItAndNoneFollowsIt) {
  const TempDir elsewhere;
  const std::filesystem::path secret = elsewhere / "secret";
  WriteFileBytes(secret, "root's own\n");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  // GoodLab has no work10.dan and gives entry 10 no label, so the link alone brings that file into
  // the report.
  const struct {
    const char* name;
    const char* remake;  // after "rm FILE, then "
  } cases[] = {
      {"work2.dan", "examctl bank build SOURCE -o "},
      {"work10.dan", "examctl bank build SOURCE -o "},
      {"station.conf", "examctl codes set "},
      {"student.rez", "install -o root -g <g> -m 0660 /dev/null "},
      {"answers.jsonl", "install -o root -g <g> -m 0660 /dev/null "},
  };
  for (const auto& c : cases) {
    // A link to nothing matters as much as one to a file: a command that writes through it would
    // create the target.
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dangling ? " (to nothing)" : ""));
      const GoodLab fresh;
      fresh.Link(c.name, dangling ? elsewhere / "gone" : secret);
      const std::string file = (fresh.lab / c.name).string();
      std::string remake = c.remake;
      if (const auto at = remake.find("<g>"); at != std::string::npos) {
        remake.replace(at, 3, GroupName());
      }
      // The text for codes set ends with the lab's directory, since that command takes a lab; the
      // others end with the file. For station.conf in /tmp/x the whole fix reads "rm
      // /tmp/x/station.conf, then examctl codes set /tmp/x)".
      remake += remake.starts_with("examctl codes") ? fresh.lab.Path().string() : file;
      const auto check = LabCheck(fresh.lab.Path());
      const auto fixes = FixesFor(check.out, file);
      // Without this the loop below would have nothing to compare and the case would pass.
      ASSERT_FALSE(fixes.empty()) << check.out;
      for (const auto& fix : fixes) {
        EXPECT_EQ(fix, "rm " + file + ", then " + remake + ")") << check.out;
      }
      EXPECT_EQ(check.out.find("readlink"), std::string::npos) << check.out;
      // The check itself must not have written through the link either, whatever it printed.
      EXPECT_EQ(exam::fixtures::ReadFileBytes(secret), "root's own\n");
    }
  }
}

// An account lab check tries, for one way a login would refuse it.
struct AccountCase {
  const char* fault;
  const char* shadow;  // the shadow file's line for the account; "<n>" its name
  const char* shell;
  std::string line;  // after "<lab>: "; "<n>" the account, "<s>" the shadow file
  int status;
};

// The user and the lab stay the same for all cases; only the login shell and the shadow file shown
// to the check change. The first case is the control: its shell runs and its shadow line is in
// order, so it brings a warning but no error.
TEST(LabCheckTest, AnAccountThatCannotLogInIsAnErrorWithItsFix) {
  if (const auto reason = exam::fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exlogin");
  const GoodLab good;
  const TempDir& lab = good.lab;
  for (const auto& entry : std::filesystem::directory_iterator(lab.Path())) {
    ASSERT_EQ(lchown(entry.path().c_str(), 0, kiosk.GroupId()), 0);
  }
  ASSERT_EQ(chown(lab.Path().c_str(), 0, kiosk.GroupId()), 0);
  const std::string station = StationProgramPath().string();
  // The eighth field of a shadow line is the day the account expires, counted from 1970-01-01: the
  // 1 in the third case gives 1970-01-02, and an empty field means no expiry. The "!" in the
  // password field is not reported as an error, as the first case shows.
  const AccountCase cases[] = {
      {"a shadow line, a shell that runs", "<n>:!:19000:0:99999:7:::", "/bin/sh",
       "warning: the account <n> has the shell /bin/sh, not the station", 0},
      {"no shadow line", "someone:!:19000:0:99999:7:::", "/bin/sh",
       "error: the account <n> has no line in <s>: su and login, agetty --autologin's too, refuse "
       "it with \"Authentication failure\" (fix: pwconv)",
       1},
      {"an expired account", "<n>:!:19000:0:99999:7::1:", "/bin/sh",
       "error: the account <n> expired on 1970-01-02: login refuses it (fix: chage -E -1 <n>)", 1},
      {"a shell that cannot be run", "<n>:!:19000:0:99999:7:::", "/nonexistent/sh",
       "error: the account <n> has the shell /nonexistent/sh, which cannot be run (No such file or "
       "directory): its login ends at once (fix: usermod -s " +
           station + " <n>)",
       1},
  };
  const auto fill = [&](std::string text, const std::filesystem::path& shadow) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"<n>", kiosk.Name()}, {"<s>", shadow.string()}}) {
      // A mark can occur more than once, as <n> does in a message that repeats the name in its
      // fix, so the search starts again until none is left. It ends only because neither value
      // contains its own mark.
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
        text.replace(at, mark.size(), value);
      }
    }
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const TempDir etc;
    const std::filesystem::path shadow = etc / "shadow";
    // Root's line stands first in each file, so the account's has to be found by its name. In the
    // case without one, the second line belongs to someone else.
    WriteFileBytes(shadow, "root:*:19000:0:99999:7:::\n" + fill(c.shadow, shadow) + "\n");
    // The shell is set in the system's own user database, because LabCheck's argument replaces
    // only the shadow file.
    const std::string usermod = "/usr/sbin/usermod -d '" + lab.Path().string() + "' -s '" +
                                c.shell + "' " + kiosk.Name() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(usermod.c_str()), 0);
    const auto check = LabCheck(lab.Path(), kiosk.Name(), shadow);
    EXPECT_EQ(check.status, c.status) << check.out << check.err;
    EXPECT_NE(check.out.find(lab.Path().string() + ": " + fill(c.line, shadow)), std::string::npos)
        << check.out;
    // Nothing else of the account's login is at fault.
    EXPECT_EQ(check.out.find(": error: ") != std::string::npos, c.status == 1) << check.out;
  }
}

}  // namespace
}  // namespace exam::admin
