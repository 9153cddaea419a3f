// Shared by the testing-engine tests: bank files built from a few
// parameters, a temporary directory to hold them, and a console that keeps
// every screen it shows.
#pragma once

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"
#include "exam/answer_chooser.h"
#include "support/screen_golden.h"
#include "ui/drawing_settings.h"
#include "ui/frame.h"

namespace exam::testing {

// One question as a bank file holds it; texts are CP866.
struct FixtureQuestion {
  std::array<std::string, 4> line;     // question lines 1..3
  std::array<std::string, 11> answer;  // answer lines 1..10
  std::array<std::string, 6> value;    // value fields 1..5
  std::string weight;
};

// Question q: "Вопрос q" and two more lines; answer k reads "Ответ k на
// вопрос q"; answer k is worth k/4 ("48" to "68"); the weight is 1 ("60").
inline FixtureQuestion MakeQuestion(int q) {
  FixtureQuestion f;
  const std::string n = std::to_string(q);
  f.line[1] = Cp("Вопрос ") + n;
  f.line[2] = Cp("вторая строка вопроса ") + n;
  f.line[3] = Cp("третья");
  for (int k = 1; k <= 5; ++k) {
    f.answer[2 * k - 1] = Cp("Ответ ") + std::to_string(k) + Cp(" на вопрос ") + n;
    f.answer[2 * k] = Cp("продолжение ответа ") + std::to_string(k);
    static const char* const kValues[] = {"", "48", "50", "58", "60", "68"};
    f.value[k] = kValues[k];
  }
  f.weight = "60";
  return f;
}

inline std::vector<FixtureQuestion> MakeQuestions(int count) {
  std::vector<FixtureQuestion> out;
  for (int q = 1; q <= count; ++q) out.push_back(MakeQuestion(q));
  return out;
}

// The bytes of a bank: every line ended with lineEnd; the six fields on one
// line separated by commas, or each on its own line.
inline std::string BankBytes(const std::vector<FixtureQuestion>& questions,
                             const std::string& lineEnd = "\r\n", bool fieldsOnOwnLines = false) {
  std::string out;
  for (const auto& q : questions) {
    for (int l = 1; l <= 3; ++l) out += q.line[l] + lineEnd;
    for (int l = 1; l <= 10; ++l) out += q.answer[l] + lineEnd;
    for (int k = 1; k <= 5; ++k) out += q.value[k] + (fieldsOnOwnLines ? lineEnd : ",");
    out += q.weight + lineEnd;
  }
  return out;
}

inline std::string BankBytes(int count) { return BankBytes(MakeQuestions(count)); }

// A directory of its own under the system's temporary directory, removed
// with everything in it at the end of the test.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("exam_tests_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes the bytes into the file name and returns its full path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A scripted backend that keeps every screen it is asked to show (once per
// change), with the moment of the virtual clock it was shown at.
class RecordingBackend : public ScriptedBackend {
 public:
  using ScriptedBackend::ScriptedBackend;
  struct Shot {
    double at;
    ScreenModel screen;
  };
  void Present(const ScreenModel& screen) override {
    ScriptedBackend::Present(screen);
    if (shots.empty() || shots.back().screen.cells != screen.cells) {
      shots.push_back({SteadySeconds(), screen});
    }
  }
  std::vector<Shot> shots;
};

// The console as the test starts: the whole screen desk (blue on cyan), the
// default colours, the answer places of the test.
struct ExamConsole {
  RecordingBackend backend;
  TextConsole console{backend};
  DrawingSettings settings;
  AnswerPlaces places;
  explicit ExamConsole(WallTime start = {2026, 9, 1, 10, 0, 0, 0}) : backend(start) {
    SetDefaultColors(settings);
    ClearArea(console, settings, 1, 1, 25, 80);
  }
};

inline const Cell kDesk{' ', 1, 3};

inline bool AllCellsAre(const ScreenModel& screen, int top, int left, int bottom, int right,
                        const Cell& cell) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (!(screen.At(r, c) == cell)) return false;
    }
  }
  return true;
}

inline bool SameColours(const ScreenModel& screen, int row, int left, int right, int fg, int bg) {
  for (int c = left; c <= right; ++c) {
    if (screen.At(row, c).fg != fg || screen.At(row, c).bg != bg) return false;
  }
  return true;
}

}  // namespace exam::testing
