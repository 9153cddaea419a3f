// One loaded question bank and its loader.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "base/text_file.h"
#include "console/text_console.h"
#include "records/bank_reader.h"
#include "ui/drawing_settings.h"
#include "ui/window_effects.h"

namespace exam {

// The "Загрузка данных" window: opened by the loader, closed by RunTest
// once the test begins.
inline constexpr WindowRect kLoadingWindow{10, 30, 14, 49};

// Arrays indexed from 1, as the bank's records are numbered; index 0 is
// never filled.
struct QuestionBank {
  std::array<std::array<std::string, 4>, kMaxQuestions + 1> QuestionText;  // " " + line + " "
  std::array<std::array<std::string, 11>, kMaxQuestions + 1> AnswerText;   // 68 characters each
  std::array<std::array<float, 6>, kMaxQuestions + 1> AnswerValue{};
  std::array<float, kMaxQuestions + 1> QuestionWeight{};
  int QuestionCount = 0;
  // The bank file stays open until the program ends.
  std::unique_ptr<InputFile> file;
};

// Loads fileName behind the "Загрузка данных" window. Returns only with
// 7 <= QuestionCount <= 100; otherwise the program ends inside it. On
// return the window is still open, the frame colours are white on magenta and
// OnBankReadError is the failure handler.
std::unique_ptr<QuestionBank> LoadQuestionBank(TextConsole& console, DrawingSettings& settings,
                                               std::string_view fileName);

// The same from a file already open (OpenInputFile or InputFile::FromBytes):
// everything LoadQuestionBank does once the file is open.
std::unique_ptr<QuestionBank> LoadQuestionBankFrom(TextConsole& console, DrawingSettings& settings,
                                                   std::unique_ptr<InputFile> file);

// Keeps record as question number of the bank: the lines in their stored
// forms, the value and weight fields decoded.
void StoreRecord(QuestionBank& bank, int number, const RawRecord& record);

// The failure handlers: the bank file cannot be opened, and every failure
// once it is open. Each shows its message on a black screen and halts.
[[noreturn]] void OnBankNameError(TextConsole& console);
[[noreturn]] void OnBankReadError(TextConsole& console);

}  // namespace exam
