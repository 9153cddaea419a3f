// A lab as `examctl lab init` makes it: the station takes a whole test with
// the demo banks in the directory, and, run as a kiosk account, reads the
// codes and appends its record but can change nothing else there.
//
// With E2E_EXAM_STATION_PATH and E2E_EXAMCTL_PATH naming installed programs
// this is the check of an installation.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "e2e_support.h"
#include "pty_session.h"
#include "support/file_fixture.h"
#include "support/system_account.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using fixtures::ReadFileBytes;
using fixtures::TempDir;
using fixtures::TestUser;

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// The banks lab init is to copy: its own installed demo banks when examctl
// is installed, otherwise those built in this tree.
std::vector<std::string> BanksArguments(const std::filesystem::path& examctl) {
  if (std::filesystem::exists(examctl.parent_path().parent_path() / "share/exam-station/banks")) {
    return {};
  }
  return {"--banks", (std::filesystem::path(EXAM_BINARY_DIR) / "banks").string()};
}

// Runs examctl with the arguments and the input; what it writes is left in
// the scratch directory as examctl-output.
int RunExamctl(const std::filesystem::path& examctl, const std::vector<std::string>& arguments,
               const std::string& input, const TempDir& scratch) {
  scratch.Write("examctl-input", input);
  std::string command = Quoted(examctl.string());
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  command += " <" + Quoted((scratch / "examctl-input").string()) + " >" +
             Quoted((scratch / "examctl-output").string()) + " 2>&1";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// From the menu through test 1, giving the marked (first) answer to each of
// the five questions, to the lock; then the code.
void TakeTestOne(PtySession& session, const std::string& code) {
  session.WaitForText(16, 20, "        Тест к главе 12");
  session.SendKey(PtyKey::Enter);
  session.WaitForText(9, 19, "Укажите свою фамилию:");
  session.SendText("Иванов");
  session.WaitForText(9, 41, "Иванов");
  session.SendKey(PtyKey::Enter);
  session.WaitForText(14, 17, "Укажите свою учебную группу (el-12-99)");
  session.SendText("el-12-99");
  session.WaitForText(14, 55, "el-12-99");
  session.SendKey(PtyKey::Enter);
  session.WaitForText(16, 17, "<   Для начала работы нажмите любую клавишу   >");
  session.SendText("x");
  for (int position = 1; position <= 5; ++position) {
    const std::string title = "ВОПРОС " + std::to_string(position);
    session.WaitFor(
        [&](const PtySession& s) {
          return s.RowText(3).find(title) != std::string::npos && s.TextAt(1, 1, "Осталось");
        },
        title);
    session.SendKey(PtyKey::Enter);
  }
  session.WaitForText(13, 17, "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !");
  session.SendText(code);
  EXPECT_EQ(session.WaitForExit(), 0) << session.Dump();
  EXPECT_TRUE(session.TextAt(1, 1, "Желаю Вам Счастья !")) << session.Dump();
}

// The one record of that test: the surname and group as typed (in capitals)
// and test 1.
void ExpectOneRecordOfTestOne(const std::filesystem::path& results) {
  const std::string bytes = ReadFileBytes(results);
  ASSERT_FALSE(bytes.empty()) << "no record in " << results;
  EXPECT_EQ(bytes.find("\r\n"), bytes.size() - 2) << "one line";
  EXPECT_EQ(bytes.rfind(Cp("Иванов"), 0), 0u);
  EXPECT_EQ(bytes.substr(21, 8), "EL-12-99");
  EXPECT_NE(bytes.find(Cp("(К/р N 1)")), std::string::npos);
}

class LabStationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = FindBuiltProgram("exam-station");
    examctl_ = FindBuiltProgram("examctl");
    if (!station_ || !examctl_) {
      GTEST_SKIP() << "exam-station and examctl are not built under " << EXAM_BINARY_DIR;
    }
  }

  int LabInit(std::vector<std::string> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), {"lab", "init", lab.string()});
    for (const auto& banks : BanksArguments(*examctl_)) arguments.push_back(banks);
    return RunExamctl(*examctl_, arguments, input, scratch);
  }

  TempDir parent;
  TempDir scratch;
  std::filesystem::path lab = parent / "lab";
  std::optional<std::filesystem::path> station_;
  std::optional<std::filesystem::path> examctl_;
};

TEST_F(LabStationTest, AWholeTestWithTheDemoBanksInADirectoryMadeByLabInit) {
  ASSERT_EQ(LabInit({"--default-codes"}), 0) << scratch.Read("examctl-output");
  PtyOptions options(station_->string());
  options.workingDirectory = lab;
  PtySession session(options);
  TakeTestOne(session, "vnb");
  ExpectOneRecordOfTestOne(lab / "student.rez");
}

// What the account may do in the lab, tried by a child process running as
// it: one bit for each thing that worked.
enum Right {
  kReadSettings = 1,
  kAppendResults = 2,
  kWriteBank = 4,
  kWriteSettings = 8,
  kAddFile = 16
};

int RightsOf(const TestUser& user, const std::filesystem::path& lab) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(user.GroupId()) != 0 || setuid(user.Id()) != 0) {
      _exit(255);
    }
    auto opens = [&](const char* name, int flags) {
      const int fd = open((lab / name).c_str(), flags | O_CLOEXEC, 0644);
      if (fd < 0) return false;
      close(fd);
      return true;
    };
    int rights = 0;
    if (opens("station.conf", O_RDONLY)) rights |= kReadSettings;
    if (opens("student.rez", O_WRONLY | O_APPEND)) rights |= kAppendResults;
    if (opens("work1.dan", O_WRONLY)) rights |= kWriteBank;
    if (opens("station.conf", O_WRONLY)) rights |= kWriteSettings;
    if (opens("work12.dan", O_WRONLY | O_CREAT | O_EXCL)) rights |= kAddFile;
    _exit(rights);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LabStationTest, AKioskAccountReadsTheCodesAndAppendsItsRecordButChangesNothingElse) {
  if (const auto reason = fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  TestUser kiosk("exkiosk");
  // The kiosk account has to reach the lab and the station's program.
  ASSERT_EQ(chmod(parent.Path().c_str(), 0755), 0);
  const std::filesystem::path program = parent / "exam-station";
  std::filesystem::copy_file(*station_, program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);

  ASSERT_EQ(LabInit({"--group", kiosk.GroupName()}, "abc\nabc\ndef\ndef\nghi\nghi\n"), 0)
      << scratch.Read("examctl-output");
  EXPECT_EQ(RightsOf(kiosk, lab), kReadSettings | kAppendResults);

  PtyOptions options("/usr/bin/setpriv", {"--reuid=" + std::to_string(kiosk.Id()),
                                          "--regid=" + std::to_string(kiosk.GroupId()),
                                          "--clear-groups", "--", program.string()});
  options.workingDirectory = lab;
  PtySession session(options);
  // DEF is none of the default codes: the lock opens only with the codes of
  // station.conf.
  TakeTestOne(session, "def");
  ExpectOneRecordOfTestOne(lab / "student.rez");
}

// The station lab init names as the kiosk account's shell: the one beside
// examctl, or the installed one.
std::filesystem::path StationBeside(const std::filesystem::path& examctl) {
  const std::filesystem::path beside = examctl.parent_path() / "exam-station";
  return access(beside.c_str(), X_OK) == 0 ? beside
                                           : std::filesystem::path("/usr/bin/exam-station");
}

TEST_F(LabStationTest, ALabMadeByLabInitPassesLabCheckForItsKioskAccountTriedAsIt) {
  if (const auto reason = fixtures::RootOnlyReason()) GTEST_SKIP() << *reason;
  const std::filesystem::path shell = StationBeside(*examctl_);
  if (access(shell.c_str(), X_OK) != 0) GTEST_SKIP() << "no station installed as " << shell;
  TestUser kiosk("excheck");
  ASSERT_EQ(chmod(parent.Path().c_str(), 0755), 0);
  ASSERT_EQ(LabInit({"--group", kiosk.GroupName()}, "abc\nabc\ndef\ndef\nghi\nghi\n"), 0)
      << scratch.Read("examctl-output");
  // The account as the useradd line lab init prints makes it.
  const std::string usermod = "/usr/sbin/usermod -d " + Quoted(lab.string()) + " -s " +
                              Quoted(shell.string()) + " " + kiosk.Name() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(usermod.c_str()), 0);

  const int status =
      RunExamctl(*examctl_, {"lab", "check", lab.string(), "--account", kiosk.Name()}, "", scratch);
  const std::string output = scratch.Read("examctl-output");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("error:"), std::string::npos) << output;
  EXPECT_EQ(output.find("warning:"), std::string::npos) << output;
  EXPECT_NE(output.find("Nothing in " + lab.string() + " would stop a station or lose a record."),
            std::string::npos)
      << output;
}

}  // namespace
}  // namespace exam::e2e
