// examctl under Russian settings: everything it says, its help, messages,
// table and CSV headers and CLI11's own texts included, is Russian.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/admin_test_support.h"
#include "admin/russian_output.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::ExpectRussian;
using fixtures::GiftQuestions;
using fixtures::kRussianEnvironment;
using fixtures::RussianLocaleReady;

// Everything examctl writes on both streams, run in dir under Russian
// settings.
std::string ExamctlInRussian(const TempDir& dir, const std::string& arguments,
                             const std::string& input = "") {
  dir.Write("stdin.txt", input);
  const std::string command = "cd '" + dir.Path().string() + "' && " + kRussianEnvironment +
                              " '" EXAM_BINARY_DIR "/src/admin/examctl' " + arguments +
                              " <stdin.txt >out.txt 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status)) << arguments;
  return dir.Read("out.txt");
}

TEST(ExamctlRussianTest, EveryLineIsRussian) {
  if (!RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  TempDir dir;
  dir.Write("good.gift", GiftQuestions(8));
  dir.Write("bad.gift", "Галочка \xE2\x9C\x93 и «кавычки» {=a ~b}\n\nЦвета {~%50%а ~%50%б}\n\n" +
                            GiftQuestions(7) + "\n// weight: 9\n");
  dir.Write("aiken.gift", "Вопрос\nA) да\nB) нет\nANSWER: A\n");
  dir.Write("notes.src", "Просто текст\n");
  dir.Write("cp1251.txt", "\xD1\xEA\xEE\xEB\xFC\xEA\xEE? {=8 ~4}\n");
  dir.Write("student.rez", Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " +
                               Cp("(К/р N 3)") + " 09-01-2026\r\nbroken\r\n");
  std::string junk;
  for (int n = 1; n <= 12; ++n) junk += "строка\r\n";
  dir.Write("junk.txt", junk);

  const std::string commands[] = {
      "--help",
      "bank --help",
      "bank build --help",
      "bank check --help",
      "bank show --help",
      "results --help",
      "codes set --help",
      "",
      "bank",
      "bank bild x",
      "reslts",
      "bank build",
      "bank build x.gift -o y.dan --format yaml",
      "bank build x.gift -o y.dan --frob",
      "results --csv --delimiter ':'",
      "results --test 13",
      "results --xlsx a.xlsx --csv",
      "results --delimiter ';'",
      "bank build good.gift -o work1.dan",
      "bank build bad.gift -o work2.dan",
      "bank build aiken.gift -o work3.dan",
      "bank build notes.src -o work3.dan",
      "bank build cp1251.txt -o work3.dan",
      "bank build missing.gift -o work3.dan",
      "bank check work1.dan",
      "bank show work1.dan",
      "bank show work1.dan --format gift",
      "results",
      "results --summary",
      "results --csv",
      "results junk.txt",
      "results none.rez",
  };
  for (const auto& c : commands) ExpectRussian(ExamctlInRussian(dir, c), c);
  ExpectRussian(ExamctlInRussian(dir, "codes set .", "ab\nabc\nabd\nabc\nabc\n"), "codes set .");
}

// Help columns are counted in characters: a Russian type name (ТЕКСТ, two
// bytes a letter) does not push its description out of line.
TEST(ExamctlRussianTest, HelpDescriptionsStandInOneColumn) {
  if (!RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  TempDir dir;
  const std::string help = ExamctlInRussian(dir, "labels set --help");
  for (const std::string description : {"Пункт меню, от 9 до 12", "Каталог станции"}) {
    const std::size_t at = help.find(description);
    ASSERT_NE(at, std::string::npos) << help;
    const std::size_t lineStart = help.rfind('\n', at) + 1;
    std::size_t column = 0;
    for (std::size_t i = lineStart; i < at; ++i) {
      column += (static_cast<unsigned char>(help[i]) & 0xC0) == 0x80 ? 0 : 1;
    }
    EXPECT_EQ(column, 36u) << help;
  }
}

// examctl installed under a prefix other than the configured one (as the
// package puts under /usr what was configured for /usr/local) and typed by
// its bare name in another directory, as a teacher does: it finds its
// catalogue from where it is, not from its name or the configured prefix.
TEST(ExamctlRussianTest, AnInstalledExamctlSpeaksRussianFromAnyDirectory) {
  if (!RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  namespace fs = std::filesystem;
  const TempDir prefix;
  fs::create_directories(prefix / "bin");
  fs::copy_file(EXAM_BINARY_DIR "/src/admin/examctl", prefix / "bin" / "examctl");
  const fs::path messages = prefix / "share" / "locale" / "ru" / "LC_MESSAGES";
  fs::create_directories(messages);
  fs::copy_file(EXAM_BINARY_DIR "/src/admin/locale/ru/LC_MESSAGES/examctl.mo",
                messages / "examctl.mo");
  const TempDir elsewhere;
  elsewhere.Write("student.rez", Cp("ИВАНОВ") + std::string(15, ' ') + "EL-12-99    4.5   " +
                                     Cp("(К/р N 3)") + " 09-01-2026\r\n");
  const std::string command = "cd '" + elsewhere.Path().string() + "' && PATH='" +
                              (prefix / "bin").string() +
                              "':\"$PATH\" LANGUAGE= LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 "
                              "examctl results student.rez >out.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << elsewhere.Read("out.txt");
  const std::string out = elsewhere.Read("out.txt");
  EXPECT_TRUE(out.starts_with("Фамилия")) << out;
  ExpectRussian(out, "results student.rez");
}

}  // namespace
}  // namespace exam::admin
