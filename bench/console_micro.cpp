// Micro benchmarks of the console's inner loops, in process on the scripted
// backend: one pass of the countdown (the line on row 1 written again and
// presented), one redraw of the twelve-entry menu, and the number texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "base/number_text.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"

namespace {

// The backend, the console and the converted fixed texts are made before the loop, so only the
// pass itself is timed. Joining the line and formatting the number are inside it and count.
void BM_CountdownPass(benchmark::State& state) {
  exam::ScriptedBackend backend;
  exam::TextConsole console(backend);
  const std::string left = exam::Cp("Осталось");
  const std::string right = exam::Cp(" секунд ... ");
  int second = 40;
  for (auto _ : state) {
    console.MoveCursor(1, 1);
    console.SetColor(exam::PcColor::LightRed, exam::PcColor::Black);
    console.WriteLine(left + exam::NumberText(static_cast<float>(second)) + right);
    console.PollKey();
    // The count runs from 40 down to 0 and starts again, so passes cover both one-digit and
    // two-digit numbers.
    second = second == 0 ? 40 : second - 1;
  }
}
BENCHMARK(BM_CountdownPass);

void BM_MenuRedraw(benchmark::State& state) {
  exam::ScriptedBackend backend;
  exam::TextConsole console(backend);
  std::vector<std::string> entries;
  for (int k = 1; k <= 12; ++k) {
    // Entries 9 to 12 are empty strings but are still positioned and written, so each redraw makes
    // twelve writes.
    entries.push_back(k <= 8 ? exam::Cp("        Тест к главе " + std::to_string(k)) +
                                   std::string(20, ' ')
                             : std::string());
  }
  int selection = 1;
  for (auto _ : state) {
    for (int k = 1; k <= 12; ++k) {
      if (k == selection) {
        console.SetColor(exam::PcColor::LightGreen, exam::PcColor::Black);
      } else {
        console.SetColor(exam::PcColor::White, exam::PcColor::Magenta);
      }
      console.MoveCursor(static_cast<float>(8 + k), 20);
      console.WriteLine(entries[static_cast<std::size_t>(k - 1)]);
    }
    // The cursor goes back to the selected entry, from row 9 for the first to row 20 for the
    // twelfth.
    console.MoveCursor(static_cast<float>(8 + selection), 20, 1);
    console.PollKey();
    // After 12 comes 12 % 12 + 1 = 1.
    selection = selection % 12 + 1;
  }
}
BENCHMARK(BM_MenuRedraw);

void BM_NumberText(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping a result nobody reads.
    benchmark::DoNotOptimize(exam::NumberText(x));
    x = x > 40 ? 0.125f : x + 0.37f;
  }
}
BENCHMARK(BM_NumberText);

void BM_TwoDecimalText(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exam::TwoDecimalText(x));
    // Once x passes 5 it restarts at -1.5, so negative values are formatted too.
    x = x > 5 ? -1.5f : x + 0.0137f;
  }
}
BENCHMARK(BM_TwoDecimalText);

}  // namespace

BENCHMARK_MAIN();
