#include "bench_bank.h"

#include <fstream>
#include <stdexcept>

#include "console/cp866.h"

namespace exam::bench {

std::string BenchBankBytes() {
  std::string bytes;
  auto line = [&bytes](const std::string& utf8) { bytes += Cp(utf8) + "\r\n"; };
  for (int q = 1; q <= kBenchQuestions; ++q) {
    const std::string number = std::to_string(q);
    line("Вопрос " + number + " для измерения: сколько будет " + number + " + " + number + "?");
    line("Выберите один ответ из пяти предложенных ниже.");
    line("Верный ответ только один.");
    for (int answer = 1; answer <= 5; ++answer) {
      line("Ответ " + std::to_string(answer) + ": вариант решения задачи номер " + number);
      line("  пояснение к ответу " + std::to_string(answer));
    }
    // The value v is stored as the byte v * 32 + 64: 60 is 1, 40 is 0.
    line("60,40,40,40,40,60");
  }
  line("EndOfQuestion");
  return bytes;
}

void WriteBenchBanks(const std::filesystem::path& directory) {
  const std::string bytes = BenchBankBytes();
  for (int entry = 1; entry <= 12; ++entry) {
    const std::filesystem::path path = directory / ("work" + std::to_string(entry) + ".dan");
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace exam::bench
