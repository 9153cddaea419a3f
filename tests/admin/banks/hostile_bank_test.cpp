// Corrupt and hostile banks: bank show, check and proof end with an error
// that names its line, and never hand a control character to a terminal.
#include <gtest/gtest.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/banks/bank_commands.h"
#include "admin/banks/proof_command.h"
#include "support/bank_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::BankBytes;
using exam::fixtures::FixtureQuestion;
using exam::fixtures::TempDir;
using exam::fixtures::ValueField;
using fixtures::Has;

// Seven questions whose texts hold every control character a file can
// bring: escape sequences, a bell, NUL, DEL.
std::string HostileBank() {
  std::vector<FixtureQuestion> questions;
  for (int q = 1; q <= 8; ++q) {
    FixtureQuestion f;
    f.line[1] = "\x1b[2J\x1b]0;title\x07 " + std::to_string(q);
    f.line[2] = std::string("nul\0 del\x7F", 9);
    for (int k = 1; k <= 5; ++k) {
      f.answer[2 * k - 1] = "\x1b[31m" + std::to_string(k) + "\x08\x0c";
      f.value[k] = ValueField(k == q % 5 + 1 ? 1 : 0);
    }
    f.answer[2] = std::string(1, '\x1b') + "P1;2|\x9b";
    f.weight = ValueField(1);
    questions.push_back(f);
  }
  return BankBytes(questions);
}

// The first control character other than the line end, as a message.
std::string ControlIn(const std::string& text) {
  for (const unsigned char c : text) {
    if ((c < 32 && c != '\n') || c == 127) return "control character " + std::to_string(c);
  }
  return "";
}

struct Output {
  int status;
  std::string out, err;
};

Output Show(const std::string& path, ShowFormat format) {
  std::ostringstream out, err;
  const int status = RunBankShow(path, format, out, err);
  return {status, out.str(), err.str()};
}

Output Check(const std::string& path) {
  std::ostringstream out, err;
  const int status = RunBankCheck({path}, out, err);
  return {status, out.str(), err.str()};
}

TEST(HostileBankTest, NoControlCharacterReachesTheTerminal) {
  TempDir dir;
  const std::string path = dir.Write("work1.dan", HostileBank());
  for (const ShowFormat format : {ShowFormat::Listing, ShowFormat::Gift, ShowFormat::MoodleXml}) {
    const Output shown = Show(path, format);
    EXPECT_EQ(ControlIn(shown.out), "") << static_cast<int>(format) << shown.out;
    EXPECT_EQ(ControlIn(shown.err), "") << shown.err;
  }
  const Output checked = Check(path);
  EXPECT_EQ(ControlIn(checked.out), "") << checked.out;
  EXPECT_EQ(ControlIn(checked.err), "") << checked.err;
  for (const ProofOutput output : {ProofOutput::Text, ProofOutput::Html}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBankProof({path, output, std::nullopt}, out, err), 0) << err.str();
    EXPECT_EQ(ControlIn(out.str()), "");
    EXPECT_EQ(ControlIn(err.str()), "") << err.str();
    // The station shows them as the symbols of their codes, and so does the proof.
    EXPECT_TRUE(Has(out.str(), "←[2J←]0;title• 1")) << out.str().substr(0, 400);
  }
}

TEST(HostileBankTest, ABankEndingInsideAQuestionIsAnErrorAtItsLine) {
  TempDir dir;
  const std::string whole = HostileBank();
  // Question 8 begins on line 99; its answer lines are cut off.
  const std::string path = dir.Write("work1.dan", whole.substr(0, whole.size() - 60));
  for (const ShowFormat format : {ShowFormat::Listing, ShowFormat::Gift, ShowFormat::MoodleXml}) {
    const Output shown = Show(path, format);
    EXPECT_EQ(shown.status, 1);
    EXPECT_TRUE(Has(shown.err, "work1.dan:99: error: the station cannot read this bank to its end"))
        << shown.err;
    EXPECT_EQ(ControlIn(shown.out + shown.err), "");
  }
  const Output checked = Check(path);
  EXPECT_EQ(checked.status, 1);
  EXPECT_TRUE(Has(checked.out, "work1.dan:99: error: the file ends inside question 8"))
      << checked.out;
}

}  // namespace
}  // namespace exam::admin
