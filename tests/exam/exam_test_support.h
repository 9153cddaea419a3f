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
#include "support/numbered_questions.h"
#include "support/screen_golden.h"
#include "support/screen_text.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "ui/drawing_settings.h"

namespace exam::fixtures {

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
