// watch-bench: `examctl lab watch` over a lab of 500 seats in a pseudo-
// terminal: the CPU time of a redraw (a page turned, a seat's change shown)
// and the peak resident memory, with and without a class list. The CPU time
// is the process's own (schedstat, in nanoseconds) between the first screen
// and the last event's, divided by the events; the clock's redraws each
// second in between are counted too, so the figure is an upper bound.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "proc_sample.h"
#include "pty_session.h"
#include "records/seat_state.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using exam::e2e::PtyKey;
using exam::e2e::PtyOptions;
using exam::e2e::PtySession;

#ifdef BENCH_EXAMCTL_PATH
constexpr const char* kDefaultExamctl = BENCH_EXAMCTL_PATH;
#else
constexpr const char* kDefaultExamctl = "examctl";
#endif

constexpr int kSeats = 500;
constexpr int kEvents = 40;

std::string Surname(int n) { return "СТУДЕНТОВ" + std::to_string(n); }

void WriteFile(const fs::path& path, const std::string& bytes) {
  const fs::path fresh = path.string() + ".new";
  FILE* file = std::fopen(fresh.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  fs::rename(fresh, path);
}

// The seat n at a stage of its own, as a lab in the middle of a lesson.
std::string SeatText(int n, int round) {
  exam::SeatState state;
  state.seat = "10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
  state.changed = static_cast<long long>(std::time(nullptr)) - n % 90;
  const int stage = (n + round) % 4;
  state.stage = stage == 0   ? exam::SeatStage::Menu
                : stage == 1 ? exam::SeatStage::Identification
                : stage == 2 ? exam::SeatStage::Test
                             : exam::SeatStage::End;
  if (state.stage != exam::SeatStage::Menu) state.test = 1 + n % 8;
  if (state.stage == exam::SeatStage::Test || state.stage == exam::SeatStage::End) {
    state.surname = Surname(n);
    state.group = "ИС-" + std::to_string(21 + n % 20);
    state.bank = "work" + std::to_string(state.test) + ".dan";
    state.drawn = {0, 1, 2, 3, 4, 5};
    state.secondsLeft = 40;
  }
  return exam::FormatSeatState(state);
}

fs::path SeatFile(const fs::path& lab, int n) {
  const std::string address = "10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
  return lab / "seats" / (exam::SeatFileStem(address) + ".seat");
}

struct Figures {
  double pageMs = 0;
  double changeMs = 0;
  long peakKb = 0;
};

double RunSeconds(pid_t pid) {
  const auto sample = exam::bench::SampleProcess(pid);
  return sample ? sample->runSeconds : 0;
}

std::string PageLabel(const PtySession& s) {
  const std::string keys = s.RowText(s.Rows());
  const std::size_t at = keys.find("seats ");
  return at == std::string::npos ? "" : keys.substr(at);
}

Figures Measure(const std::string& examctl, const fs::path& lab, bool roster) {
  std::vector<std::string> arguments = {"lab", "watch", lab.string()};
  if (roster) {
    arguments.push_back("--roster");
    arguments.push_back((lab / "class.csv").string());
  }
  PtyOptions options(examctl, arguments);
  PtySession watch(options);
  watch.WaitForScreenText("of " + std::to_string(kSeats));
  Figures figures;
  // Page turns: each waits for the page it asked for.
  double before = RunSeconds(watch.Pid());
  for (int i = 0; i < kEvents; ++i) {
    const std::string shown = PageLabel(watch);
    watch.SendKey(i % 20 < 10 ? PtyKey::PageDown : PtyKey::PageUp);
    watch.WaitFor([&](const PtySession& s) { return PageLabel(s) != shown; }, "the next page");
  }
  figures.pageMs = (RunSeconds(watch.Pid()) - before) * 1000 / kEvents;
  // Changes: a seat on the first page changes its state, and it shows.
  watch.SendKey(PtyKey::Home);
  watch.WaitForScreenText("seats 1-");
  before = RunSeconds(watch.Pid());
  for (int i = 0; i < kEvents; ++i) {
    // Without stations, a test shows as interrupted; the farewell as ended.
    const int round = i % 2 == 0 ? 2 : 3;
    WriteFile(SeatFile(lab, 0), SeatText(0, round));
    const std::string expected = round == 2 ? "interrupted" : "ended";
    watch.WaitFor(
        [&](const PtySession& s) {
          for (int r = 1; r <= s.Rows(); ++r) {
            if (s.Text(r, 1, 9) == "10.0.0.1 ")
              return s.Text(r, 14, 13 + static_cast<int>(expected.size())) == expected;
          }
          return false;
        },
        "the change shown");
  }
  figures.changeMs = (RunSeconds(watch.Pid()) - before) * 1000 / kEvents;
  const auto sample = exam::bench::SampleProcess(watch.Pid());
  figures.peakKb = sample ? sample->peakResidentKb : 0;
  watch.SendText("q");
  watch.WaitForExit();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string examctl = argc > 1 ? argv[1] : kDefaultExamctl;
  exam::fixtures::TempDir lab("watch-bench");
  fs::create_directory(lab / "seats");
  for (int n = 0; n < kSeats; ++n) WriteFile(SeatFile(lab.Path(), n), SeatText(n, 0));
  std::string list = "Фамилия,Группа\n";
  for (int n = 0; n < kSeats; n += 2) {
    list += Surname(n) + ",ИС-" + std::to_string(21 + n % 20) + "\n";
  }
  WriteFile(lab / "class.csv", list);
  std::printf("lab watch over %d seats, %d events each; CPU ms a redraw, peak RSS\n", kSeats,
              kEvents);
  for (const bool roster : {false, true}) {
    const Figures f = Measure(examctl, lab.Path(), roster);
    std::printf("%-20s page %.2f ms  change %.2f ms  peak %.1f MB\n",
                roster ? "with --roster" : "without a roster", f.pageMs, f.changeMs,
                static_cast<double>(f.peakKb) / 1024);
  }
  return 0;
}
