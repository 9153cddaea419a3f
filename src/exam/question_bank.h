// One loaded question bank and its loader.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "console/text_file.h"
#include "ui/drawing_settings.h"

namespace exam {

inline constexpr int kMaxQuestions = 100;
inline constexpr int kMinQuestions = 7;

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
// 7 <= QuestionCount <= 100; otherwise the program ends inside it.
std::unique_ptr<QuestionBank> LoadQuestionBank(TextConsole& console, DrawingSettings& settings,
                                               std::string_view fileName);

}  // namespace exam
