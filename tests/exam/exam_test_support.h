// Shared by the testing-engine tests: the questions of their bank files
// (written with support/bank_fixture.h into a support/temp_dir.h TempDir),
// the station's read error, and a console that keeps every screen it shows.
#pragma once

#include <string>
#include <vector>

#include "base/cp866.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"
#include "exam/answer_chooser.h"
#include "support/bank_fixture.h"
#include "support/desk_screen.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "ui/drawing_settings.h"

namespace exam::fixtures {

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
    f.value[k] = ValueField(k / 4.0f);
  }
  f.weight = ValueField(1);
  return f;
}

inline std::vector<FixtureQuestion> MakeQuestions(int count) {
  std::vector<FixtureQuestion> out;
  for (int q = 1; q <= count; ++q) out.push_back(MakeQuestion(q));
  return out;
}

// The bank of questions 1..count, as MakeQuestion makes them.
inline std::string BankBytes(int count) { return BankBytes(MakeQuestions(count)); }

// What the station shows when a bank file cannot be read to its end.
inline const std::string kReadError = "Ошибка считывания данных из файла вопросника.";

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
// default colours.
struct ExamConsole {
  RecordingBackend backend;
  TextConsole console{backend};
  DrawingSettings settings;
  explicit ExamConsole(WallTime start = {2026, 9, 1, 10, 0, 0, 0}) : backend(start) {
    ShowDesk(console, settings);
  }
};

inline bool SameColours(const ScreenModel& screen, int row, int left, int right, int fg, int bg) {
  for (int c = left; c <= right; ++c) {
    if (screen.At(row, c).fg != fg || screen.At(row, c).bg != bg) return false;
  }
  return true;
}

}  // namespace exam::fixtures
