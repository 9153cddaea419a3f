// lab watch over a lab of real stations, each at a state of its own: at
// the menu, at identification, in a test, at the lock, interrupted (hung
// up in a test), stalled (stopped in a test) and finished. The live view
// in a terminal shows each as --once prints it, follows a station that
// ends, redraws at a new size and gives the terminal back on q.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "pty_session.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam::e2e {
namespace {

using fixtures::TempDir;
using fixtures::WriteFileBytes;

const std::string kLockLine = "  ЭВМ ЗАБЛОКИРОВАНА!!!  ВВЕДИТЕ КОД !            ";
const std::string kFarewell = "Желаю Вам Счастья !  ПЭВМ ";

// The state column of the live view on 80 columns: after the seat's 12
// and a space.
constexpr int kStateColumn = 14;
constexpr int kStateWidth = 30;

// A state with its countdown's seconds left out, which move on.
std::string WithoutSeconds(const std::string& state) {
  return std::regex_replace(state, std::regex(R"(\d+ s left)"), "s left");
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class LabWatchE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = FindBuiltProgram("exam-station");
    examctl_ = FindBuiltProgram("examctl");
    if (!station_ || !examctl_) GTEST_SKIP() << "exam-station or examctl is not built";
    std::filesystem::create_directory(dir / "seats");
    WriteFileBytes(dir / "work1.dan", UniformBankBytes(8, {1, 0, 0, 0, 0}, 0.5f));
    WriteFileBytes(dir / "answers.jsonl", "");
  }

  // The station on the seat of an SSH client at address; clockOffset sets
  // its clock that far from the machine's (libfaketime), when it can.
  std::unique_ptr<PtySession> Station(const std::string& address,
                                      const std::string& clockOffset = "") {
    PtyOptions options(station_->string());
    options.workingDirectory = dir.Path();
    SetVariable(options.environment, "SSH_CONNECTION", address + " 50122 10.0.0.1 22");
    if (!clockOffset.empty() && !RunUnderLibFaketime(options, clockOffset)) return nullptr;
    return std::make_unique<PtySession>(options);
  }

  std::unique_ptr<PtySession> Watch(const std::vector<std::string>& arguments, int rows = 25,
                                    int columns = 80) {
    std::vector<std::string> all = {"lab", "watch", dir.Path().string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    PtyOptions options(examctl_->string(), all);
    options.rows = rows;
    options.columns = columns;
    return std::make_unique<PtySession>(options);
  }

  static void AtMenu(PtySession& session) {
    session.WaitForText(16, 20, "        Тест к главе 12");
  }

  // Each seat's state as --once prints it, and the exit status.
  std::map<std::string, std::string> Once(int& status) {
    PtyOptions options(examctl_->string(), {"lab", "watch", dir.Path().string(), "--once"});
    PtySession once(options);
    status = once.WaitForExit();
    std::map<std::string, std::string> states;
    const std::regex row(R"(^(10\.0\.0\.\d+)  +(\S.*?)(  .*)?$)");
    for (int r = 1; r <= once.Rows(); ++r) {
      std::smatch match;
      const std::string text = Trimmed(once.RowText(r));
      if (std::regex_match(text, match, row)) states[match[1]] = match[2];
    }
    return states;
  }

  // The live view's row of the seat, its state column; empty when it
  // shows no such row.
  static std::string LiveState(const PtySession& watch, const std::string& address) {
    for (int r = 1; r <= watch.Rows(); ++r) {
      if (Trimmed(watch.Text(r, 1, 12)) == address) {
        return Trimmed(watch.Text(r, kStateColumn, kStateColumn + kStateWidth - 1));
      }
    }
    return {};
  }

  TempDir dir;

 private:
  std::optional<std::filesystem::path> station_;
  std::optional<std::filesystem::path> examctl_;
};

TEST_F(LabWatchE2eTest, TheLiveViewShowsEveryStationAsOncePrintsIt) {
  auto menu = Station("10.0.0.1");
  AtMenu(*menu);
  auto identifying = Station("10.0.0.2");
  AtMenu(*identifying);
  identifying->SendKey(PtyKey::Enter);
  identifying->WaitForText(9, 19, "Укажите свою фамилию:");
  auto locked = Station("10.0.0.4");
  StartTestAtTheMenu(*locked);
  for (int position = 1; position <= 5; ++position) AnswerFirstAt(*locked, position);
  locked->WaitForText(13, 17, kLockLine);
  {
    auto interrupted = Station("10.0.0.5");
    StartTestAtTheMenu(*interrupted);
    AnswerFirstAt(*interrupted, 1);
    interrupted->WaitForText(3, 34, "╡ ВОПРОС 2 ╞");
    kill(interrupted->Pid(), SIGHUP);
    interrupted->WaitForExit();
  }
  // A station that hangs in a test: stopped, its clock five minutes behind
  // so that its state is that old at once.
  auto stalled = Station("10.0.0.6", "-300s");
  if (!stalled) GTEST_SKIP() << "libfaketime is not installed";
  StartTestAtTheMenu(*stalled);
  stalled->WaitForText(3, 34, "╡ ВОПРОС 1 ╞");
  kill(stalled->Pid(), SIGSTOP);
  {
    auto finished = Station("10.0.0.7");
    AtMenu(*finished);
    finished->SendKey(PtyKey::Esc);
    finished->WaitForText(1, 1, kFarewell);
    EXPECT_EQ(finished->WaitForExit(), 0);
  }
  // Last, so that its first question is still on when the view is read.
  auto testing = Station("10.0.0.3");
  StartTestAtTheMenu(*testing);
  testing->WaitForText(3, 34, "╡ ВОПРОС 1 ╞");

  int status = -1;
  const auto once = Once(status);
  EXPECT_EQ(status, 1);  // the interrupted and the stalled seat need the supervisor
  const std::map<std::string, std::string> expected = {
      {"10.0.0.1", "menu"},
      {"10.0.0.2", "identification"},
      {"10.0.0.3", "question 1/5, "},
      {"10.0.0.4", "locked, 2.5"},
      {"10.0.0.5", "interrupted at question 2/5"},
      {"10.0.0.6", "stalled at question 1/5"},
      {"10.0.0.7", "ended"},
  };
  ASSERT_EQ(once.size(), expected.size());
  for (const auto& [address, state] : expected) {
    ASSERT_TRUE(once.contains(address)) << address;
    EXPECT_TRUE(once.at(address).starts_with(state)) << address << ": " << once.at(address);
  }

  auto watch = Watch({});
  watch->WaitForScreenText("examctl lab watch: " + dir.Path().string());
  watch->WaitFor(
      [&](const PtySession& s) {
        for (const auto& [address, state] : once) {
          if (WithoutSeconds(LiveState(s, address)) != WithoutSeconds(state)) return false;
        }
        return true;
      },
      "every seat as --once printed it");
  EXPECT_TRUE(
      watch->ScreenContains("! 10.0.0.5: Иванов (EL-12-99), test 1, interrupted at question 2"))
      << watch->DumpText();
  EXPECT_TRUE(
      watch->ScreenContains("! 10.0.0.6: Иванов (EL-12-99), test 1: no change at question 1"))
      << watch->DumpText();
  EXPECT_TRUE(watch->AltScreenActive());

  // A station that ends shows so; the countdown of the one in a test runs.
  kill(menu->Pid(), SIGHUP);
  menu->WaitForExit();
  watch->WaitFor([](const PtySession& s) { return LiveState(s, "10.0.0.1") == "no station"; },
                 "the ended station as no station");
  const std::string countdown = LiveState(*watch, "10.0.0.3");
  watch->WaitFor([&](const PtySession& s) { return LiveState(s, "10.0.0.3") != countdown; },
                 "the countdown moving on");

  // A larger window shows the rows wider; q gives the terminal back.
  watch->Resize(30, 120);
  watch->WaitFor(
      [](const PtySession& s) {
        return std::regex_match(s.Text(1, 112, 119), std::regex(R"(\d\d:\d\d:\d\d)"));
      },
      "the clock at the right end of the wider title");
  watch->WaitForScreenText("seats 1-7 of 7");
  watch->SendText("q");
  EXPECT_EQ(watch->WaitForExit(), 0);
  EXPECT_FALSE(watch->AltScreenActive());
  EXPECT_FALSE(watch->ScreenContains("examctl lab watch:"));
  kill(stalled->Pid(), SIGCONT);
}

}  // namespace
}  // namespace exam::e2e
