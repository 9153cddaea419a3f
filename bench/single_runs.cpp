/*
 * Drives the station and three dialog boxes through a pseudo-terminal and collects start times,
 * idle figures, key costs and peak memory. A Measurement ties a run function to its options and to
 * the figures that its runs append to. Each run starts a fresh process, waits for a known screen,
 * lets the output settle before watching it idle, presses keys one by one, and samples memory
 * before the program is told to leave. MeasureInterleaved calls the run functions in turn and
 * turns an exception into a failure entry.
 */
#include "single_runs.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

#include "bench_bank.h"
#include "station_screens.h"
#include "support/temp_dir.h"

namespace exam::bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::PtyKey;
using e2e::PtySession;
using fixtures::TempDir;

constexpr Milliseconds kQuiet{300};    // output has settled after this long without any
constexpr Milliseconds kKeyQuiet{60};  // the same after a key
constexpr Milliseconds kStageTimeout{20'000};
constexpr Milliseconds kCountdownWindowLimit{25'000};  // a question lasts 40 s

// How a program is started: under taskset when the runs are held to CPUs
// (taskset execs the program in the same process, so the pid stays).
e2e::PtyOptions Started(const RunOptions& options, const std::string& program,
                        std::vector<std::string> arguments = {}) {
  if (options.cpus.empty()) return e2e::PtyOptions(program, std::move(arguments));
  // The options and the program go in front of its own arguments, as in `taskset -c 2,3 dialog
  // --pause ...`.
  arguments.insert(arguments.begin(), {"-c", options.cpus, program});
  return e2e::PtyOptions("taskset", std::move(arguments));
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Whether the output settled is not checked: after 5 s the watching starts anyway. When the
// process is gone nothing is appended, so a stage may hold fewer entries than there were runs.
void MeasureStage(PtySession& session, ProgramFigures& figures, const std::string& stage,
                  Milliseconds window) {
  SettleOutput(session, kQuiet, Milliseconds(5000));
  if (std::optional<IdleFigures> idle = MeasureIdle(session, window)) {
    figures.idle[stage].push_back(*idle);
  }
}

// The kernel keeps this figure as a high-water mark, so one sample covers everything the process
// has done so far. It has to be taken while the process is alive; afterwards nothing is appended.
void RecordPeak(const PtySession& session, std::vector<double>& peaks) {
  if (std::optional<ProcSample> sample = SampleProcess(session.Pid())) {
    peaks.push_back(static_cast<double>(sample->peakResidentKb));
  }
}

void RecordPeak(const PtySession& session, ProgramFigures& figures) {
  RecordPeak(session, figures.peakKb);
}

// Types kFieldLetters one key at a time, each until `shown` sees the text so
// far, then takes kFieldBackspaces of them away with Backspace.
void MeasureFieldKeys(PtySession& s, ProgramFigures& figures,
                      const std::function<bool(const PtySession&, const std::string&)>& shown) {
  const std::string letters = kFieldLetters;
  for (std::size_t n = 1; n <= letters.size(); ++n) {
    const std::string text = letters.substr(0, n);
    // The key is a single byte of the string, so kFieldLetters has to consist of one-byte
    // characters.
    figures.keys["letters"].push_back(MeasureKey(
        s, letters.substr(n - 1, 1), [&](const PtySession& p) { return shown(p, text); }, kKeyQuiet,
        Milliseconds(5000)));
  }
  // kFieldBackspaces must not exceed the number of letters, or the unsigned subtraction below
  // wraps round.
  for (int k = 1; k <= kFieldBackspaces; ++k) {
    const std::string text = letters.substr(0, letters.size() - static_cast<std::size_t>(k));
    // The shorter text alone proves nothing where `shown` is a plain search: with ABCD in the
    // field, ABC is found before Backspace is even pressed. So the condition also asks that ABCD
    // be gone.
    const std::string gone = letters.substr(0, text.size() + 1);
    figures.keys["backspaces"].push_back(MeasureKey(
        s, s.KeyBytes(PtyKey::Backspace),
        [&](const PtySession& p) { return shown(p, text) && !shown(p, gone); }, kKeyQuiet,
        Milliseconds(5000)));
  }
}

// One whole run of the station: every stage is measured on the way.
void StationRun(const RunOptions& options, ProgramFigures& figures) {
  // Declared before the session, so the directory is removed after the session object is
  // destroyed.
  TempDir directory("station-bench");
  WriteBenchBanks(directory.Path());
  e2e::PtyOptions start = Started(options, options.station.string());
  start.workingDirectory = directory.Path();
  start.environment = options.environment;
  if (options.seats) {
    std::filesystem::create_directory(directory.Path() / "seats");
    // This edits the run's own copy of the environment; the one in the options stays as it was for
    // later runs.
    SetSshClient(start.environment, "10.1.0.1");
  }

  // The clock starts before the session is made, so the start time includes creating the process
  // and, when CPUs are set, the step through taskset.
  const auto started = Clock::now();
  PtySession s(start);
  s.WaitFor(StationMenuShown, "the test menu", kStageTimeout);
  figures.startMs.push_back(MillisecondsSince(started));

  MeasureStage(s, figures, "menu", options.window);
  figures.downKey = s.KeyBytes(PtyKey::Down);
  for (int i = 1; i <= options.menuKeys; ++i) {
    // The bar starts on entry 1 and the station's menu wraps: with 12 entries, press 1 expects
    // entry 2, press 11 entry 12 and press 12 entry 1 again.
    const int selection = i % kMenuEntries + 1;
    figures.keys["menu"].push_back(MeasureKey(
        s, s.KeyBytes(PtyKey::Down),
        [selection](const PtySession& p) { return StationMenuBarOn(p, selection); }, kKeyQuiet,
        Milliseconds(5000)));
  }
  // Taken before the test is entered, because the peak never falls and would later include the
  // other screens.
  RecordPeak(s, figures.menuPeakKb);

  s.SendKey(PtyKey::Enter);
  s.WaitFor(StationSurnamePrompt, "the surname prompt", kStageTimeout);
  MeasureStage(s, figures, "surname", options.window);

  // The trailing space marks the end of the text, so a longer surname in the field does not pass
  // for a shorter one.
  MeasureFieldKeys(s, figures, [](const PtySession& p, const std::string& text) {
    return p.TextAt(9, 41, text + " ");
  });
  // What is left of kFieldLetters after the Backspaces has to be this surname; changing either
  // constant must keep it so.
  s.WaitForText(9, 41, "IVANOV ");
  s.SendKey(PtyKey::Enter);
  s.WaitFor(StationGroupPrompt, "the group prompt", kStageTimeout);
  s.SendText("el-12-99");
  s.WaitForText(14, 55, "el-12-99");
  s.SendKey(PtyKey::Enter);
  s.WaitFor(StationInstructions, "the instructions", kStageTimeout);
  s.SendText("x");
  s.WaitFor([](const PtySession& p) { return StationQuestionShown(p, 1); }, "question 1",
            kStageTimeout);

  // The window is capped so that the answer keys below still fall within question 1.
  MeasureStage(s, figures, "countdown", std::min(options.window, kCountdownWindowLimit));
  for (int i = 1; i <= options.answerKeys; ++i) {
    const int item = i % kAnswers + 1;
    const std::string countdown = CountdownText(s);
    KeyFigures key = MeasureKey(
        s, s.KeyBytes(PtyKey::Down),
        [item](const PtySession& p) { return StationAnswerBarOn(p, item); }, kKeyQuiet,
        Milliseconds(5000));
    // A changed countdown means that a tick was drawn during the measurement and its bytes may be
    // counted with the key's. The figure is kept and marked, not dropped.
    key.disturbed = CountdownText(s) != countdown;
    figures.keys["answers"].push_back(key);
  }
  s.SendKey(PtyKey::Enter);
  // Waiting for each question's number before pressing Enter keeps a key from landing on the
  // question before. The Enter on the last question leads to the lock.
  for (int position = 2; position <= kQuestionsAsked; ++position) {
    s.WaitFor([position](const PtySession& p) { return StationQuestionShown(p, position); },
              "question " + std::to_string(position), kStageTimeout);
    s.SendKey(PtyKey::Enter);
  }
  s.WaitFor(StationLocked, "the lock", kStageTimeout);
  MeasureStage(s, figures, "lock", options.window);
  // Sampled at the lock, so the peak covers the whole test while the process is still there to be
  // read.
  RecordPeak(s, figures);

  s.SendText("qzm");
  s.WaitFor(StationFarewell, "the farewell", kStageTimeout);
  s.WaitForExit(kStageTimeout);
}

// Where dialog put the menu: the row and column of the first label, and the
// colours of the selected entry and of the others.
struct DialogMenuLayout {
  int row = 0;
  int column = 0;
  int barBg = 0;
  int itemBg = 0;
};

std::optional<DialogMenuLayout> FindDialogMenu(const PtySession& s,
                                               const std::vector<std::string>& labels) {
  if (!s.ScreenContains("<Cancel>")) return std::nullopt;
  // Tries only rows from which the whole menu still fits: with 24 rows and 12 entries, rows 1 to
  // 13.
  for (int row = 1; row + kMenuEntries - 1 <= s.Rows(); ++row) {
    if (s.RowText(row).find(labels[0]) == std::string::npos) continue;
    for (int column = 1; column <= s.Columns(); ++column) {
      if (!s.TextAt(row, column, labels[0])) continue;
      // The eighth label is the last one with words; the entries after it are blank and cannot be
      // recognised by text. Finding it in the same column shows that the list is drawn that far.
      if (!s.TextAt(row + 7, column, labels[7])) return std::nullopt;
      // Takes the first entry as the selected one and the second as an ordinary one, which holds
      // only before a key has moved the bar.
      const int barBg = s.BgAt(row, column);
      const int itemBg = s.BgAt(row + 1, column);
      if (barBg == itemBg) return std::nullopt;  // not yet highlighted
      return DialogMenuLayout{row, column, barBg, itemBg};
    }
  }
  return std::nullopt;
}

// Looks at every entry, not just the selected one, so a half-drawn move with two bars or none does
// not count as arrived.
bool DialogBarOn(const PtySession& s, const DialogMenuLayout& layout, int selection) {
  for (int k = 1; k <= kMenuEntries; ++k) {
    const int expected = k == selection ? layout.barBg : layout.itemBg;
    if (s.BgAt(layout.row + k - 1, layout.column) != expected) return false;
  }
  return true;
}

std::vector<std::string> DialogMenuArguments() {
  // The numbers are the box's height and width and the height of the list, which shows 12 entries
  // without scrolling. Tag and label pairs follow; the tags are hidden.
  std::vector<std::string> arguments = {
      "--no-tags", "--menu", "Выберите номер Теста :", "20", "52", "12"};
  const std::vector<std::string> labels = MenuLabels();
  for (int k = 1; k <= kMenuEntries; ++k) {
    arguments.push_back(std::to_string(k));
    arguments.push_back(labels[static_cast<std::size_t>(k - 1)]);
  }
  return arguments;
}

void DialogMenuRun(const RunOptions& options, ProgramFigures& figures) {
  e2e::PtyOptions start = Started(options, options.dialog, DialogMenuArguments());
  start.environment = options.environment;
  const std::vector<std::string> labels = MenuLabels();

  const auto started = Clock::now();
  PtySession s(start);
  std::optional<DialogMenuLayout> layout;
  s.WaitFor(
      [&](const PtySession& p) {
        // The condition stores what it finds, so once the wait has succeeded `layout` holds the
        // colours and position that the key checks below use.
        layout = FindDialogMenu(p, labels);
        return layout.has_value();
      },
      "dialog's menu", kStageTimeout);
  figures.startMs.push_back(MillisecondsSince(started));

  MeasureStage(s, figures, "menu", options.window);
  // dialog's menu stops at the last entry: after it, Home (not measured)
  // takes the bar back to the first.
  int selection = 1;
  for (int i = 1; i <= options.menuKeys; ++i) {
    // With 12 entries, presses 1 to 11 take the bar to entry 12; before press 12 Home puts it back
    // on 1, so that press moves it to 2. Each measured key thus moves the bar down by one.
    if (selection == kMenuEntries) {
      s.SendKey(PtyKey::Home);
      s.WaitFor([&](const PtySession& p) { return DialogBarOn(p, *layout, 1); },
                "the bar back on entry 1", kStageTimeout);
      // Lets the output of Home finish, or its bytes would be counted with the next measured key.
      SettleOutput(s, kKeyQuiet, Milliseconds(5000));
      selection = 1;
    }
    ++selection;
    figures.keys["menu"].push_back(MeasureKey(
        s, s.KeyBytes(PtyKey::Down),
        [&, selection](const PtySession& p) { return DialogBarOn(p, *layout, selection); },
        kKeyQuiet, Milliseconds(5000)));
  }
  figures.downKey = s.KeyBytes(PtyKey::Down);
  RecordPeak(s, figures.menuPeakKb);
  RecordPeak(s, figures);
  s.SendKey(PtyKey::Esc);
  s.WaitForExit(kStageTimeout);
}

// The surname prompt as a dialog input box, typed into the same way.
void DialogInputRun(const RunOptions& options, ProgramFigures& figures) {
  e2e::PtyOptions start =
      Started(options, options.dialog, {"--inputbox", "Укажите свою фамилию:", "8", "40"});
  start.environment = options.environment;
  const auto started = Clock::now();
  PtySession s(start);
  s.WaitFor([](const PtySession& p) { return p.ScreenContains("<Cancel>"); }, "dialog's input box",
            kStageTimeout);
  figures.startMs.push_back(MillisecondsSince(started));
  MeasureStage(s, figures, "surname", options.window);
  // The field's position is not looked up; the text is searched for on the whole screen.
  MeasureFieldKeys(s, figures, [](const PtySession& p, const std::string& text) {
    return p.ScreenContains(text);
  });
  RecordPeak(s, figures);
  s.SendKey(PtyKey::Esc);
  s.WaitForExit(kStageTimeout);
}

void DialogPauseRun(const RunOptions& options, ProgramFigures& figures) {
  e2e::PtyOptions start =
      Started(options, options.dialog, {"--pause", "Осталось", "10", "50", "60"});
  start.environment = options.environment;
  const auto started = Clock::now();
  PtySession s(start);
  s.WaitFor([](const PtySession& p) { return p.ScreenContains("<Cancel>"); }, "dialog's pause",
            kStageTimeout);
  figures.startMs.push_back(MillisecondsSince(started));
  // The pause ends by itself after 60 s. Up to 5 s of settling and 50 s of watching leave it still
  // running when the peak is read and Esc is sent.
  MeasureStage(s, figures, "countdown", std::min(options.window, Milliseconds(50'000)));
  RecordPeak(s, figures);
  s.SendKey(PtyKey::Esc);
  s.WaitForExit(kStageTimeout);
}

Measurement Named(std::string name, std::string command, const RunOptions& options,
                  void (*run)(const RunOptions&, ProgramFigures&)) {
  Measurement m;
  m.figures.name = std::move(name);
  m.figures.command = std::move(command);
  m.options = options;
  m.run = run;
  return m;
}

}  // namespace

// Every label is 42 columns wide. Widths are counted in letters, since a Cyrillic letter takes two
// bytes in UTF-8: for chapter 10 that is 8 spaces, 15 characters and 19 spaces. Blank labels fill
// the list up to kMenuEntries.
std::vector<std::string> MenuLabels() {
  std::vector<std::string> labels;
  for (const char* chapter : {"1", "2", "3", "4", "5", "6", "10", "12"}) {
    const std::string words = std::string("Тест к главе ") + chapter;
    // 8 spaces, the words (13 letters before the number), spaces up to 42.
    const std::size_t length = 13 + std::string(chapter).size();
    labels.push_back(std::string(8, ' ') + words + std::string(42 - 8 - length, ' '));
  }
  while (labels.size() < kMenuEntries) labels.emplace_back(42, ' ');
  return labels;
}

// Old entries are removed first, so exactly one SSH_CONNECTION remains. Its value follows
// OpenSSH's order: client address, client port, server address, server port.
void SetSshClient(std::vector<std::string>& environment, const std::string& address) {
  std::erase_if(environment,
                [](const std::string& entry) { return entry.starts_with("SSH_CONNECTION="); });
  environment.push_back("SSH_CONNECTION=" + address + " 50000 10.0.0.1 22");
}

// Replaces a LANG entry that is there but adds none when it is missing. The UTF-8 locale matters
// because dialog is given Cyrillic labels and prompts.
std::vector<std::string> BenchEnvironment() {
  std::vector<std::string> environment = e2e::DefaultEnvironment();
  for (std::string& entry : environment) {
    if (entry.starts_with("LANG=")) entry = "LANG=C.UTF-8";
  }
  return environment;
}

Measurement StationMeasurement(const RunOptions& options, std::string name) {
  return Named(std::move(name), options.station.string(), options, StationRun);
}

Measurement DialogMenuMeasurement(const RunOptions& options) {
  return Named("dialog --menu", options.dialog + " --no-tags --menu (12 entries)", options,
               DialogMenuRun);
}

Measurement DialogPauseMeasurement(const RunOptions& options) {
  return Named("dialog --pause", options.dialog + " --pause 60", options, DialogPauseRun);
}

Measurement DialogInputMeasurement(const RunOptions& options) {
  return Named("dialog --inputbox", options.dialog + " --inputbox", options, DialogInputRun);
}

// Goes round all measurements once per run (A1, B1, A2, B2), so a slow change in the machine's
// load falls on each of them and not on one alone.
void MeasureInterleaved(std::vector<Measurement>& measurements, int runs, bool verbose) {
  for (int i = 1; i <= runs; ++i) {
    for (Measurement& m : measurements) {
      if (verbose) std::cerr << "  " << m.figures.name << ": run " << i << "\n";
      // An exception ends just this run of this measurement. Figures appended before it stay, so
      // the lists of one program can differ in length.
      try {
        m.run(m.options, m.figures);
      } catch (const std::exception& failure) {
        m.figures.failures.push_back("run " + std::to_string(i) + ": " + failure.what());
        if (verbose) std::cerr << m.figures.failures.back() << "\n";
      }
    }
  }
}

}  // namespace exam::bench
