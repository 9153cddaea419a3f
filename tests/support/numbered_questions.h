// Numbered questions for bank files in tests: question q and its answers
// say which they are, so that a test sees which one the station shows.
#pragma once

#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/bank_fixture.h"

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

}  // namespace exam::fixtures
