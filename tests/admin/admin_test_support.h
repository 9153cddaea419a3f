// Shared by examctl's tests: sources made up of simple questions, a
// temporary directory, and the station's loader run on a bank's bytes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "admin/diagnostics.h"
#include "exam/question_bank.h"
#include "support/screen_golden.h"
#include "ui/drawing_settings.h"

namespace exam::admin::testing {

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

// A directory of its own, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("examctl_tests_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return (path_ / name).string();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

// The working directory changed for the fixture's lifetime.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// The bank as the station loads it (LoadQuestionBank on a scripted
// console); nothing when the station stops instead.
struct StationLoad {
  exam::testing::ScriptedConsole s;
  DrawingSettings settings;
  std::unique_ptr<QuestionBank> bank;
};

inline std::unique_ptr<StationLoad> LoadAsStation(const std::string& path) {
  auto load = std::make_unique<StationLoad>();
  const bool ended = exam::testing::RunToEnd(
      [&] { load->bank = LoadQuestionBank(load->s.console, load->settings, path); });
  if (ended) load->bank.reset();
  return load;
}

}  // namespace exam::admin::testing
