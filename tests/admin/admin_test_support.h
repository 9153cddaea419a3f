// Shared by examctl's tests: sources made up of simple questions, and the
// station's loader run on a bank's bytes. Their temporary directories are
// support/temp_dir.h's.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "admin/core/diagnostics.h"
#include "exam/question_bank.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "ui/drawing_settings.h"

namespace exam::admin::fixtures {

inline bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A GIFT question: "Вопрос n" with five answers, the first right.
inline std::string GiftQuestion(int n) {
  const std::string k = std::to_string(n);
  return "Вопрос " + k + " {\n  =верно " + k + "\n  ~неверно 1\n  ~неверно 2\n" +
         "  ~%50%наполовину\n  ~неверно 3\n}\n";
}

inline std::string GiftQuestions(int count) {
  std::string out;
  for (int n = 1; n <= count; ++n) out += (n > 1 ? "\n" : "") + GiftQuestion(n);
  return out;
}

// Every diagnostic, one a line, for failure messages and substring checks.
inline std::string AllText(const Diagnostics& d) {
  std::ostringstream out;
  PrintDiagnostics(d, out);
  return out.str();
}

// A source with a mistake: the first error must stand on line and hold words.
struct MistakeCase {
  std::string source;
  int line;
  std::string words;
};

// Parses each case with parse(source, diagnostics) and checks its first error.
template <typename Parse>
void ExpectFirstErrors(std::span<const MistakeCase> cases, Parse parse) {
  for (const MistakeCase& c : cases) {
    Diagnostics d;
    parse(c.source, d);
    ASSERT_TRUE(d.HasErrors()) << c.source;
    const auto& first = d.All()[0];
    EXPECT_EQ(first.line, c.line) << c.source << AllText(d);
    EXPECT_NE(first.message.find(c.words), std::string::npos) << AllText(d);
  }
}

// The bank as the station loads it (LoadQuestionBank on a scripted
// console); nothing when the station stops instead.
struct StationLoad {
  exam::fixtures::ScriptedConsole s;
  DrawingSettings settings;
  std::unique_ptr<QuestionBank> bank;
};

inline std::unique_ptr<StationLoad> LoadAsStation(const std::string& path) {
  auto load = std::make_unique<StationLoad>();
  const bool ended = exam::fixtures::RunToEnd(
      [&] { load->bank = LoadQuestionBank(load->s.console, load->settings, path); });
  if (ended) load->bank.reset();
  return load;
}

}  // namespace exam::admin::fixtures
