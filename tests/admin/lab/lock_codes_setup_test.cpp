/*
 * Drives the dialogue for the lock codes with typed lines held in memory, then runs the whole
 * command and reads its station.conf back as the station does. Ask covers the dialogue alone; the
 * tests around RunCodesSet cover the stored file and the exit status. A code takes two entries,
 * and the codes come in a fixed order: first supervisor, second supervisor, release.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "admin/admin_test_support.h"
#include "admin/lab/codes_command.h"
#include "admin/lab/codes_setup.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;

// Prompts go to a stream of their own that is dropped, so messages holds just the complaints. It
// is overwritten on each call and can be reused.
std::optional<TypedLockCodes> Ask(const std::string& typed, std::string& messages) {
  std::istringstream in(typed);
  std::ostringstream prompts, out;
  StreamSecretInput input(in, prompts);
  auto codes = AskLockCodes(input, out);
  messages = out.str();
  return codes;
}

TEST(LockCodesSetupTest, EachCodeTwiceInCapitals) {
  std::string messages;
  // Case, the carriage return and outer spaces are dropped before the two entries are compared.
  const auto codes = Ask("abc\nABC\r\n xyz \nxyz\nQWE\nqwe\n", messages);
  ASSERT_TRUE(codes) << messages;
  EXPECT_EQ(*codes, (TypedLockCodes{"ABC", "XYZ", "QWE"}));
  EXPECT_EQ(messages, "");
}

TEST(LockCodesSetupTest, WrongCodesAreAskedForAgain) {
  std::string messages;
  // Too short, not Latin, and a digit: three lines use up three attempts, so a malformed entry is
  // refused without asking for its repeat.
  const auto codes = Ask("ab\nабв\nab1\n", messages);
  EXPECT_FALSE(codes);
  EXPECT_NE(messages.find("must be three Latin letters"), std::string::npos);
  EXPECT_NE(messages.find("no first supervisor code after 3 attempts"), std::string::npos);

  // After AAA and AAB differ, the pair starts over from its first entry.
  const auto retried = Ask("AAA\nAAB\nAAA\nAAA\nBBB\nBBB\nCCC\nCCC\n", messages);
  ASSERT_TRUE(retried);
  EXPECT_EQ((*retried)[0], "AAA");
  EXPECT_NE(messages.find("the two entries of the first supervisor code differ"),
            std::string::npos);

  // BBB has no second entry. The finished first code is not returned on its own.
  EXPECT_FALSE(Ask("AAA\nAAA\nBBB\n", messages));
  EXPECT_NE(messages.find("the input ended before the second supervisor code"), std::string::npos);
}

TEST(LockCodesSetupTest, TheStationReadsTheStoredCodes) {
  TempDir dir;
  std::istringstream in("qzx\nqzx\nwww\nwww\nrel\nrel\n");
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  ASSERT_EQ(RunCodesSet(dir.Path(), input, out, err), 0) << err.str();

  // Readable by the directory's group, where the kiosk account is.
  struct stat st {
  }, directory{};
  ASSERT_EQ(stat((dir.Path() / "station.conf").c_str(), &st), 0);
  ASSERT_EQ(stat(dir.Path().c_str(), &directory), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_gid, directory.st_gid);
  EXPECT_EQ(dir.Read("station.conf").find("QZX"), std::string::npos) << "no code in the clear";
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file left behind";

  const auto read = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<StationSettings>(read));
  const auto& codes = std::get<StationSettings>(read).codes;
  EXPECT_TRUE(CodeMatches("QZX", codes.supervisor1Hash));
  EXPECT_TRUE(CodeMatches("WWW", codes.supervisor2Hash));
  EXPECT_TRUE(CodeMatches("REL", codes.releaseHash));
  // One letter off in the last place must fail.
  EXPECT_FALSE(CodeMatches("QZM", codes.supervisor1Hash));
}

TEST(LockCodesSetupTest, ADirectoryThatCannotBeWrittenIsAFileFailure) {
  TempDir dir;
  std::istringstream in("AAA\nAAA\nBBB\nBBB\nCCC\nCCC\n");
  std::ostringstream prompts, out, err;
  StreamSecretInput input(in, prompts);
  // The input is complete, so the missing directory alone causes status 2.
  EXPECT_EQ(RunCodesSet(dir.Path() / "missing", input, out, err), 2);
  EXPECT_NE(err.str().find("examctl: error: "), std::string::npos);
}

}  // namespace
}  // namespace exam::admin
