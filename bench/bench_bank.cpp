/*
 * Builds one bank of ten numbered questions in memory and writes the same bytes under twelve file
 * names, so whichever of them a run opens holds identical questions.
 */
#include "bench_bank.h"

#include <vector>

#include "base/cp866.h"
#include "support/bank_fixture.h"
#include "support/file_fixture.h"

namespace exam::bench {

std::string BenchBankBytes() {
  std::vector<fixtures::FixtureQuestion> questions;
  for (int q = 1; q <= kBenchQuestions; ++q) {
    fixtures::FixtureQuestion f;
    const std::string number = std::to_string(q);
    f.line[1] =
        Cp("Вопрос " + number + " для измерения: сколько будет " + number + " + " + number + "?");
    f.line[2] = Cp("Выберите один ответ из пяти предложенных ниже.");
    f.line[3] = Cp("Верный ответ только один.");
    for (int answer = 1; answer <= 5; ++answer) {
      // Each answer takes two neighbouring lines: answer 1 fills slots 1 and 2, answer 5 fills
      // slots 9 and 10.
      f.answer[2 * answer - 1] =
          Cp("Ответ " + std::to_string(answer) + ": вариант решения задачи номер " + number);
      f.answer[2 * answer] = Cp("  пояснение к ответу " + std::to_string(answer));
      f.value[answer] = fixtures::ValueField(answer == 1 ? 1 : 0);
    }
    f.weight = fixtures::ValueField(1);
    questions.push_back(f);
  }
  // The marker line is added once, after the bytes of all ten questions.
  return fixtures::BankBytes(questions) + "EndOfQuestion\r\n";
}

void WriteBenchBanks(const std::filesystem::path& directory) {
  const std::string bytes = BenchBankBytes();
  for (int entry = 1; entry <= 12; ++entry) {
    fixtures::WriteFileBytes(directory / ("work" + std::to_string(entry) + ".dan"), bytes);
  }
}

}  // namespace exam::bench
