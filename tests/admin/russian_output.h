// What examctl says under Russian settings, checked line by line: a line
// that reads as English is a message that missed the catalogue.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>

#include <regex>
#include <sstream>
#include <string>

#include "admin/source_text.h"

namespace exam::admin::testing {

// The settings examctl runs under, as shell assignments.
inline constexpr const char* kRussianEnvironment = "LANGUAGE= LC_ALL= LANG=ru_RU.UTF-8";

inline bool RussianLocaleExists() {
  const locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", static_cast<locale_t>(nullptr));
  if (russian == static_cast<locale_t>(nullptr)) return false;
  freelocale(russian);
  return true;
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
  // The program's name (as in "examctl 0.1.0") is no English.
  const std::string named = std::regex_replace(line, std::regex("\\bexamctl\\b"), "");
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

}  // namespace exam::admin::testing
