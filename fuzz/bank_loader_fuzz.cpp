// Arbitrary bytes loaded as a question bank. Every input ends in a loaded
// bank (7 to 100 questions) or in one of the loader's stops.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text_file.h"
#include "console/key.h"
#include "console/program_end.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"
#include "exam/question_bank.h"
#include "ui/drawing_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exam::ScriptedBackend backend;
  // Halt waits for a key after a short delay; this one arrives long after.
  backend.Press(exam::keys::Enter, 3600);
  exam::TextConsole console(backend);
  exam::DrawingSettings settings;
  exam::SetDefaultColors(settings);
  auto file =
      exam::InputFile::FromBytes(console, std::string(reinterpret_cast<const char*>(data), size));
  try {
    auto bank = exam::LoadQuestionBankFrom(console, settings, std::move(file));
    if (bank->QuestionCount < exam::kMinQuestions || bank->QuestionCount > exam::kMaxQuestions) {
      __builtin_trap();
    }
    for (int q = 1; q <= bank->QuestionCount; ++q) {
      for (int l = 1; l <= 10; ++l) {
        if (bank->AnswerText[q][l].size() != 68) __builtin_trap();
      }
    }
  } catch (const exam::ProgramEnd&) {
  }
  return 0;
}
