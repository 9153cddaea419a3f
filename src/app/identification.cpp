#include "app/identification.h"

#include "base/cp866.h"
#include "base/number_text.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/window_effects.h"

namespace exam {
namespace {

// A window with a prompt and a field, in the colours it is drawn in.
struct FieldWindow {
  WindowRect window;
  int promptRow, promptColumn;
  const char* prompt;  // UTF-8 in the source, CP866 on the screen
  int fieldColumn, fieldWidth;
  ColorPair frame, item;
};

constexpr FieldWindow kSurnameWindow = {.window = {8, 16, 10, 61},
                                        .promptRow = 9,
                                        .promptColumn = 19,
                                        .prompt = "Укажите свою фамилию:",
                                        .fieldColumn = 41,
                                        .fieldWidth = 20,
                                        .frame = {PcColor::White, PcColor::Green},
                                        .item = {PcColor::Yellow, PcColor::Blue}};
// The group's field covers the prompt's closing colon.
constexpr FieldWindow kGroupWindow = {.window = {13, 14, 15, 63},
                                      .promptRow = 14,
                                      .promptColumn = 17,
                                      .prompt = "Укажите свою учебную группу (el-12-99):",
                                      .fieldColumn = 55,
                                      .fieldWidth = 8,
                                      .frame = {PcColor::White, PcColor::LightGray},
                                      .item = {PcColor::White, PcColor::Blue}};

// Opens the window, asks for the text and returns it with its Latin letters
// in capitals; empty after Esc or Enter on an empty field. The window stays.
std::string AskInWindow(TextConsole& console, DrawingSettings& settings, const FieldWindow& w,
                        const std::string& text) {
  settings.Frame = w.frame;
  settings.Item = w.item;
  OpenWindow(console, settings, w.window);
  console.MoveCursor(w.promptRow, w.promptColumn);
  console.WriteLine(Cp(w.prompt));
  return UpperText(EditLine(console, settings, w.promptRow, w.fieldColumn, w.fieldWidth, text));
}

}  // namespace

std::optional<Student> IdentifyStudent(TextConsole& console, DrawingSettings& settings) {
  Student student;
  student.surname = AskInWindow(console, settings, kSurnameWindow, "");
  if (student.surname.empty()) return std::nullopt;
  // The surname window stays on the screen while the group is typed.
  student.studyGroup = AskInWindow(console, settings, kGroupWindow, "");
  if (student.studyGroup.empty()) return std::nullopt;

  ClearArea(console, settings, 5, 5, 20, 75);
  return student;
}

}  // namespace exam
