// The report page as a teacher sees and prints it: rendered by a real
// browser (headless Chromium) to a picture and to a PDF, and checked by an
// HTML validator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "admin/admin_test_support.h"
#include "admin/examctl_run.h"
#include "admin/lab_fixture.h"

namespace exam::admin {
namespace {

using exam::fixtures::TempDir;
using fixtures::Examctl;

using fixtures::Has;

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command in dir; its output goes to out.txt there.
int RunIn(const TempDir& dir, const std::string& command) {
  const int raw =
      std::system(("cd '" + dir.Path().string() + "' && " + command + " >out.txt 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Chromium(const TempDir& dir, const std::string& what) {
  // A fresh profile, nothing fetched, no sandbox only where root needs it.
  return std::string(
             "chromium --headless --disable-gpu --no-first-run "
             "--disable-background-networking --disable-component-update --disable-sync "
             "--user-data-dir='") +
         (dir / "profile").string() + "'" + (geteuid() == 0 ? " --no-sandbox" : "") + " " + what +
         " 'file://" + (dir / "report.html").string() + "'";
}

struct LanguageCase {
  std::string environment;
  std::string language;
  std::vector<std::string> headings;
};

TEST(ReportRenderTest, BothLanguagesPassTheValidator) {
  if (!Installed("tidy")) GTEST_SKIP() << "tidy is not installed (scripts/test.sh installs it)";
  if (!fixtures::RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  const std::vector<LanguageCase> cases = {
      {"LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8",
       "ru",
       {"Результаты тестирования", "Тест 1", "Анализ вопросов", "Лёгкость", "Не успели / Esc"}},
      {"LC_ALL= LC_MESSAGES=ru_RU.UTF-8 LANG=en_GB.UTF-8", "ru", {"Результаты тестирования"}},
      {"LC_ALL=C.UTF-8 LANG=ru_RU.UTF-8",
       "en",
       {"Test results", "Test 2", "Item analysis", "Facility", "Discrimination"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fixtures::WriteLab(dir);
    const auto made = Examctl(dir, "report student.rez --journal answers.jsonl -o report.html", "",
                              c.environment);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string page = dir.Read("report.html");
    EXPECT_TRUE(Has(page, "<html lang=\"" + c.language + "\">")) << c.environment;
    for (const auto& h : c.headings) EXPECT_TRUE(Has(page, h)) << c.environment << ": " << h;
    // Self-contained: nothing loaded from anywhere, no scripts.
    EXPECT_FALSE(Has(page, "<script")) << c.environment;
    EXPECT_FALSE(Has(page, " src=") || Has(page, " href=") || Has(page, "url(")) << c.environment;
    const int tidy = RunIn(dir, "tidy -errors -quiet report.html");
    EXPECT_EQ(tidy, 0) << c.environment << "\n" << dir.Read("out.txt");
  }
}

TEST(ReportRenderTest, TextsTypedAtTheStationAreEscaped) {
  TempDir dir;
  fixtures::WriteLab(dir);
  dir.Write("student.rez", fixtures::LabRecord("<B>&CO", "\"G\"", 4, 1));
  ASSERT_EQ(Examctl(dir, "report -o report.html").status, 0);
  const std::string page = dir.Read("report.html");
  EXPECT_TRUE(Has(page, "&lt;B&gt;&amp;CO")) << page;
  EXPECT_TRUE(Has(page, "&quot;G&quot;"));
  EXPECT_FALSE(Has(page, "<B>"));
}

// One page per test in print, the headings and a student's name in the
// PDF's text, and a picture of the screen. UPDATE_GOLDEN=1 also puts that
// picture into docs/ for the README.
TEST(ReportRenderTest, ChromiumRendersItOnScreenAndInPrint) {
  if (!Installed("chromium")) {
    GTEST_SKIP() << "chromium is not installed (scripts/test.sh installs it)";
  }
  if (!Installed("pdftotext") || !Installed("pdfinfo")) {
    GTEST_SKIP() << "poppler-utils is not installed (scripts/test.sh installs it)";
  }
  if (!fixtures::RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  TempDir dir;
  fixtures::WriteLab(dir);
  const auto made = Examctl(dir, "report --journal answers.jsonl -o report.html", "",
                            "LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8");
  ASSERT_EQ(made.status, 0) << made.err;

  ASSERT_EQ(RunIn(dir, Chromium(dir,
                                "--hide-scrollbars --window-size=1000,1400 "
                                "--screenshot='" +
                                    (dir / "report.png").string() + "'")),
            0)
      << dir.Read("out.txt");
  const std::string png = dir.Read("report.png");
  ASSERT_GT(png.size(), 10000u) << "an empty picture";
  EXPECT_TRUE(png.starts_with("\x89PNG\r\n"));

  ASSERT_EQ(RunIn(dir, Chromium(dir, "--no-pdf-header-footer --print-to-pdf='" +
                                         (dir / "report.pdf").string() + "'")),
            0)
      << dir.Read("out.txt");
  ASSERT_EQ(RunIn(dir, "pdfinfo report.pdf"), 0);
  const std::string info = dir.Read("out.txt");
  EXPECT_TRUE(Has(info, "(A4)")) << info;
  ASSERT_EQ(RunIn(dir, "pdftotext -layout report.pdf -"), 0);
  const std::string text = dir.Read("out.txt");
  // Test 1 on the first page and test 2 beginning a page of its own (the
  // item analysis with every question's answers goes on over further pages).
  const std::size_t second = text.find("Тест 2");
  ASSERT_NE(second, std::string::npos) << text;
  const std::size_t pageEnd = text.rfind('\f', second);
  EXPECT_LT(text.find("Тест 1"), text.find('\f')) << text;
  EXPECT_TRUE(pageEnd != std::string::npos && text.find_first_not_of(" \n", pageEnd + 1) == second)
      << "each of the two tests on its own A4 page\n"
      << info << text;
  for (const char* part : {"Результаты тестирования", "Тест 1", "Тест 2", "Студенты",
                           "Анализ вопросов", "Кузнецова", "Лебедев"}) {
    EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
  }

  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(EXAM_SOURCE_DIR) / "docs");
    std::filesystem::copy_file(dir / "report.png",
                               std::filesystem::path(EXAM_SOURCE_DIR) / "docs" / "report.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// The page speaks as examctl's messages do: LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG, and English without a Russian catalogue for them.
TEST(ReportTextsTest, TheLanguageFollowsTheLocale) {
  if (!fixtures::RussianLocaleReady()) {
    GTEST_SKIP() << "the ru_RU.UTF-8 locale is missing and localedef cannot make it";
  }
  const std::pair<const char*, const char*> cases[] = {
      {"LANGUAGE= LC_ALL= LC_MESSAGES= LANG=", "en"},
      {"LANGUAGE= LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8", "ru"},
      {"LANGUAGE= LC_ALL=C LANG=ru_RU.UTF-8", "en"},
      {"LANGUAGE= LC_ALL= LC_MESSAGES=C.UTF-8 LANG=ru_RU.UTF-8", "en"},
      {"LANGUAGE= LC_ALL=ru_RU.UTF-8 LC_MESSAGES=C.UTF-8 LANG=C.UTF-8", "ru"},
      {"LANGUAGE=en LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8", "en"},
      {"LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8", "en"},
  };
  TempDir dir;
  dir.Write("student.rez", fixtures::LabRecord("Smith", "EL-12-99", 4, 1));
  for (const auto& [environment, language] : cases) {
    ASSERT_EQ(Examctl(dir, "report -o report.html", "", environment).status, 0) << environment;
    EXPECT_TRUE(Has(dir.Read("report.html"), std::string("<html lang=\"") + language + "\">"))
        << environment;
  }
}

}  // namespace
}  // namespace exam::admin
