// What examctl says under Russian settings, checked line by line: a line
// that reads as English is a message that missed the catalogue.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "admin/core/source_text.h"

namespace exam::admin::fixtures {

// The settings examctl runs under, as shell assignments.
inline constexpr const char* kRussianEnvironment = "LANGUAGE= LC_ALL= LANG=ru_RU.UTF-8";

inline bool CanLoadRussianLocale() {
  const locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
  if (russian == static_cast<locale_t>(nullptr)) return false;
  freelocale(russian);
  return true;
}

// True when ru_RU.UTF-8 can be used, here and in the programs the tests
// start. A machine without it gets one made by localedef in the build tree
// (no root needed), found through LOCPATH from then on. Test processes that
// run side by side each build their own copy and the first to finish puts
// it in place.
inline bool RussianLocaleReady() {
  static const bool ready = [] {
    if (CanLoadRussianLocale()) return true;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(EXAM_BINARY_DIR) / "locale";
    if (!fs::exists(dir / "ru_RU.UTF-8")) {
      const fs::path scratch = dir.string() + ".tmp" + std::to_string(getpid());
      std::error_code ignored;
      fs::create_directories(scratch, ignored);
      const std::string command = "localedef -i ru_RU -f UTF-8 '" +
                                  (scratch / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
      // localedef's status counts warnings too; the files tell.
      (void)std::system(command.c_str());
      if (fs::exists(scratch / "ru_RU.UTF-8" / "LC_CTYPE")) {
        fs::create_directories(dir, ignored);
        fs::rename(scratch / "ru_RU.UTF-8", dir / "ru_RU.UTF-8", ignored);
      }
      fs::remove_all(scratch, ignored);
    }
    const char* previous = std::getenv("LOCPATH");
    const std::string path = dir.string() + ":" + (previous ? previous : "/usr/lib/locale");
    setenv("LOCPATH", path.c_str(), 1);
    return CanLoadRussianLocale();
  }();
  return ready;
}

// The English in a line, empty when there is none. A line is English when
// it holds Latin words but no Cyrillic letter, or one of English's commonest
// words in small letters. Names (commands, files, options, formats,
// placeholders such as FILE) stay Latin within Russian lines.
inline std::string EnglishIn(const std::string& line) {
  static const std::regex latin("[A-Za-z]{2,}");
  static const std::regex english(
      "\\b(the|is|are|of|and|or|not|to|in|for|with|has|have|no|be|must|it|this|"
      "file|question|answer|line|error|warning|note|usage|options|commands|required|"
      "mark|surname|group|date|weight|value|print|help|exit|read|write|more|information|"
      "cannot|missing|expected)\\b");
  const bool cyrillic =
      line.find("\xD0") != std::string::npos || line.find("\xD1") != std::string::npos;
  std::smatch m;
  // The program's name (as in "examctl 0.1.0"), and a bank's file name and
  // SHA-256 (as in a CSV row of figures), are no English.
  const std::string named = std::regex_replace(
      line, std::regex("\\bexamctl\\b|\\b[0-9a-f]{64}\\b|\\bwork[0-9]+\\.dan\\b"), "");
  if (std::regex_search(named, latin) && !cyrillic) return line;
  // Option names, file names and the bank's own words stay as they are.
  std::string words =
      std::regex_replace(line, std::regex("--?[A-Za-z][\\w-]*|[\\w./-]*[./][\\w./-]*"), "");
  words = std::regex_replace(words, std::regex("'[^']*'|\"[^\"]*\""), "");
  if (std::regex_search(words, m, english)) return m.str();
  return {};
}

// Every line of text that examctl printed for the command is Russian.
// Output that is not UTF-8 text (a bank, a workbook) says nothing.
inline void ExpectRussian(const std::string& output, const std::string& command) {
  if (output.find('\0') != std::string::npos || FindInvalidUtf8(output)) return;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_EQ(EnglishIn(line), "") << "LANG=ru_RU.UTF-8 examctl " << command << ":\n" << line;
  }
}

}  // namespace exam::admin::fixtures
