// station-bench: measures exam-station in pseudo-terminals, side by side
// with dialog, and a lab of many stations on this machine. Prints a table,
// writes the figures as JSON. See bench/run.sh and bench/smoke.sh.
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cpu_affinity.h"
#include "lab.h"
#include "report.h"
#include "self_test.h"
#include "single_runs.h"

namespace {

using exam::bench::Json;

#ifdef BENCH_STATION_PATH
constexpr const char* kDefaultStation = BENCH_STATION_PATH;
#else
// Without a path from the build this is a plain file name. main tests it as a path, so it is
// looked for in the current directory and not in PATH.
constexpr const char* kDefaultStation = "exam-station";
#endif

// Everything the command line decides. An empty otherStation, json or resultsDirectory switches
// that part off, and an empty labCpus lets the stations run on any CPU.
struct Options {
  exam::bench::RunOptions run;
  std::vector<int> labs = {200, 500};
  std::string labCpus = "0,1";
  std::filesystem::path otherStation;
  std::string otherName;
  bool dialog = true;
  bool single = true;
  bool check = false;
  std::filesystem::path json;
  std::filesystem::path resultsDirectory;
  std::string commit;
  std::string commandLine;
};

void Usage() {
  std::cout <<
      R"(usage: station-bench [options]
  --station PATH      the station to measure (default: this build's)
  --dialog PATH       dialog, for comparison (default: dialog)
  --no-dialog         measure the station only
  --other-station NAME=PATH
                      another build of the station, measured beside it in
                      the same runs under NAME (e.g. another renderer)
  --runs N            runs of each single-program measurement (default 5)
  --window SECONDS    length of each idle window (default 5)
  --menu-keys N       Down keys per run in the menu (default 24)
  --answer-keys N     Down keys per run in the answer list (default 10)
  --lab N[,N...]      lab sizes, 0 for none (default 200,500)
  --lab-cpus LIST     the CPUs the lab's stations run on, as taskset takes
                      them (default 0,1: a two-core server); "any" for all
  --cpus LIST         the CPUs each program of the single runs runs on
                      (default any)
  --lab-only          only the lab
  --seats             the station's directory has a seats folder, so that
                      every station keeps its seat's state (in the lab each
                      station is an SSH client of its own)
  --json FILE         write the figures there
  --results DIR       write DIR/latest.json and a dated copy
  --commit TEXT       the source revision, recorded with the figures
  --check             exit 1 unless every measurement was produced and the
                      lab's records are whole (no thresholds on the figures)
  --verbose           say what runs
  --self-test         check the benchmark's own record checker and exit
)";
}

// Drops zero and negative sizes, so "0" gives an empty list and main runs no lab, while
// "200,0,500" gives 200 and 500. An item that does not begin with a number makes std::stoi throw,
// which main reports as a usage error.
std::vector<int> ParseList(const std::string& text) {
  std::vector<int> list;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const int n = std::stoi(item);
    if (n > 0) list.push_back(n);
  }
  return list;
}

// Looks each argument up in two tables of handlers, which write into the local options through
// references. Handlers run in the order of the arguments, so a repeated option keeps its last
// value. Bad input throws, and main turns that into the usage text and exit code 2.
Options ParseOptions(int argc, char** argv) {
  Options options;
  options.run.station = kDefaultStation;
  options.run.environment = exam::bench::BenchEnvironment();
  // Joined with single blanks and without quoting, for the record in the results.
  for (int i = 0; i < argc; ++i) options.commandLine += (i ? " " : "") + std::string(argv[i]);
  // Options without a value, and options that take the next argument.
  const std::map<std::string, std::function<void()>> flags = {
      {"--no-dialog", [&] { options.dialog = false; }},
      {"--lab-only", [&] { options.single = false; }},
      {"--seats", [&] { options.run.seats = true; }},
      {"--check", [&] { options.check = true; }},
      {"--verbose", [&] { options.run.verbose = true; }},
      {"--self-test", [] { std::exit(exam::bench::RunSelfTest() == 0 ? 0 : 1); }},
      {"--help",
       [] {
         Usage();
         std::exit(0);
       }},
  };
  using exam::bench::Milliseconds;
  const std::map<std::string, std::function<void(const std::string&)>> valued = {
      {"--station", [&](const std::string& v) { options.run.station = v; }},
      {"--dialog", [&](const std::string& v) { options.run.dialog = v; }},
      {"--runs", [&](const std::string& v) { options.run.runs = std::stoi(v); }},
      {"--window",
       [&](const std::string& v) {
         // Parsed as a fraction of seconds and cut to whole milliseconds, so 2.5 becomes 2500.
         options.run.window = Milliseconds(static_cast<long>(std::stod(v) * 1000));
       }},
      {"--menu-keys", [&](const std::string& v) { options.run.menuKeys = std::stoi(v); }},
      {"--answer-keys", [&](const std::string& v) { options.run.answerKeys = std::stoi(v); }},
      {"--lab", [&](const std::string& v) { options.labs = ParseList(v); }},
      {"--other-station",
       [&](const std::string& v) {
         // Splits at the first equals sign, so the path may contain more of them: "b=/x=y" is the
         // name b and the path /x=y.
         const std::size_t equals = v.find('=');
         if (equals == std::string::npos) throw std::invalid_argument("--other-station NAME=PATH");
         options.otherName = v.substr(0, equals);
         options.otherStation = std::filesystem::absolute(v.substr(equals + 1));
       }},
      {"--cpus", [&](const std::string& v) { options.run.cpus = v == "any" ? std::string() : v; }},
      {"--lab-cpus",
       [&](const std::string& v) { options.labCpus = v == "any" ? std::string() : v; }},
      {"--json", [&](const std::string& v) { options.json = v; }},
      {"--results", [&](const std::string& v) { options.resultsDirectory = v; }},
      {"--commit", [&](const std::string& v) { options.commit = v; }},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (const auto flag = flags.find(arg); flag != flags.end()) {
      flag->second();
    } else if (const auto option = valued.find(arg); option != valued.end()) {
      // The next argument is taken as the value whatever it looks like, even when it begins with
      // dashes; only the end of the line counts as a missing value.
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      option->second(argv[++i]);
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  return options;
}

// The result has to fit the 64 bytes with its ending zero, which the two formats used here do
// easily, at no more than 20 characters.
std::string UtcNow(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

// Takes the first CPU listed. Returns "" when the file cannot be read or has no such line.
std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("model name")) {
      const std::size_t colon = line.find(':');
      // Skips the colon and the blank after it.
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  }
  return "";
}

// Records the settings as they stand when it is called, so main settles the station's path and the
// lab's CPUs first.
Json Context(const Options& o) {
  Json context = Json::MakeObject();
  context.Set("benchmark", "station-bench");
  context.Set("format", 1);
  context.Set("date_utc", UtcNow("%Y-%m-%dT%H:%M:%SZ"));
  context.Set("command", o.commandLine);
  context.Set("commit", o.commit);
  Json host = Json::MakeObject();
  // The cast is needed: Json has several number constructors but none for unsigned int, and the
  // call would be ambiguous.
  host.Set("cores", static_cast<int>(std::thread::hardware_concurrency()));
  host.Set("cpu", CpuModel());
  utsname name{};
  if (uname(&name) == 0) host.Set("kernel", std::string(name.sysname) + " " + name.release);
  context.Set("host", host);
  Json options = Json::MakeObject();
  options.Set("station", o.run.station.string());
  // Empty when dialog is not measured, so that its default path is not taken for a program that
  // ran.
  options.Set("dialog", o.dialog ? o.run.dialog : std::string());
  options.Set("runs", o.run.runs);
  // Divided as a double to keep fractions: 2500 ms is written as 2.5. This is the window asked
  // for; main may give the labs a shorter one.
  options.Set("idle_window_seconds", static_cast<double>(o.run.window.count()) / 1000);
  options.Set("menu_keys_per_run", o.run.menuKeys);
  options.Set("answer_keys_per_run", o.run.answerKeys);
  Json labs = Json::MakeArray();
  for (int n : o.labs) labs.Push(n);
  options.Set("lab_sizes", labs);
  options.Set("lab_cpus", o.labCpus);
  options.Set("seats", o.run.seats);
  options.Set("cpus", o.run.cpus);
  options.Set("other_station",
              o.otherStation.empty() ? std::string() : o.otherName + "=" + o.otherStation.string());
  options.Set("terminal", "80x25, TERM=xterm-256color, LANG=C.UTF-8, libvterm");
  context.Set("options", options);
  return context;
}

// Creates the folders the path needs. A failed open is noticed by the one test after the write,
// since a stream that did not open refuses it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::cout << "wrote " << path.string() << "\n";
}

}  // namespace

// Exits with 2 for a bad command line or a station that is not there, with 1 when a file cannot be
// written or --check finds something missing, and with 0 otherwise.
int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "station-bench: " << error.what() << "\n";
    Usage();
    return 2;
  }
  // With an error code to fill, exists returns false instead of throwing, so a path that cannot be
  // examined ends in the message below too.
  std::error_code ignored;
  if (!std::filesystem::exists(options.run.station, ignored)) {
    std::cerr << "station-bench: no station at " << options.run.station << "\n";
    return 2;
  }
  // RunLab starts the stations in a temporary directory, where a relative path would no longer
  // lead to the program.
  options.run.station = std::filesystem::absolute(options.run.station);
  // A machine with a single CPU cannot hold the lab to two.
  if (std::thread::hardware_concurrency() < 2) options.labCpus.clear();

  exam::bench::BenchResults results;
  results.context = Context(options);
  if (options.single) {
    if (options.run.verbose) std::cerr << "measuring the station and dialog, runs interleaved\n";
    std::vector<exam::bench::Measurement> measurements;
    // The order of these additions is the order in which the figures are taken out again below; a
    // new measurement has to go in the same place in both.
    measurements.push_back(exam::bench::StationMeasurement(options.run));
    if (!options.otherStation.empty()) {
      // A copy in which only the program differs, so both stations are measured with the same
      // runs, keys and windows.
      exam::bench::RunOptions other = options.run;
      other.station = options.otherStation;
      measurements.push_back(exam::bench::StationMeasurement(other, options.otherName));
    }
    if (options.dialog) {
      measurements.push_back(exam::bench::DialogMenuMeasurement(options.run));
      measurements.push_back(exam::bench::DialogPauseMeasurement(options.run));
      measurements.push_back(exam::bench::DialogInputMeasurement(options.run));
    }
    {
      // The inner block ends the guard's life as soon as the runs are over, before the labs, where
      // RunLab makes one for its own CPUs.
      const exam::bench::AwayFromCpus away(options.run.cpus);
      exam::bench::MeasureInterleaved(measurements, options.run.runs, options.run.verbose);
    }
    // Walks the list in step with the additions above, under the same two conditions, so that next
    // stays right when a part was left out.
    std::size_t next = 0;
    results.station = std::move(measurements[next++].figures);
    if (!options.otherStation.empty())
      results.otherStation = std::move(measurements[next++].figures);
    if (options.dialog) {
      results.dialogMenu = std::move(measurements[next++].figures);
      results.dialogPause = std::move(measurements[next++].figures);
      results.dialogInput = std::move(measurements[next++].figures);
    }
  }
  // The labs run one after another, never together, so one does not load the machine for the next.
  for (int n : options.labs) {
    if (options.run.verbose) std::cerr << "lab of " << n << " stations\n";
    exam::bench::LabOptions lab;
    lab.station = options.run.station;
    lab.environment = options.run.environment;
    lab.stations = n;
    lab.cpus = options.labCpus;
    // Caps the lab's window at 20 seconds: --window 60 gives the single runs 60 and the labs 20.
    lab.window = std::min(options.run.window, exam::bench::Milliseconds(20'000));
    lab.seats = options.run.seats;
    lab.verbose = options.run.verbose;
    results.labs.push_back(exam::bench::RunLab(lab));
  }

  // Printed before any file is written, so the figures are still seen when writing fails.
  exam::bench::PrintTable(results, std::cout);
  const std::string json = exam::bench::ResultsJson(results).Dump();
  try {
    if (!options.json.empty()) WriteFile(options.json, json);
    if (!options.resultsDirectory.empty()) {
      WriteFile(options.resultsDirectory / "latest.json", json);
      // The name goes down to the second, so later runs add files, while latest.json is replaced
      // each time.
      WriteFile(options.resultsDirectory / (UtcNow("%Y-%m-%dT%H%M%SZ") + ".json"), json);
    }
  } catch (const std::exception& error) {
    std::cerr << "station-bench: " << error.what() << "\n";
    return 1;
  }

  // Comes after the files are written, so a run that fails the check still leaves its figures
  // behind. Each message is cut to 2000 bytes.
  if (options.check) {
    const std::vector<std::string> missing = exam::bench::MissingMeasurements(results);
    for (const std::string& m : missing) std::cerr << "missing: " << m.substr(0, 2000) << "\n";
    if (!missing.empty()) return 1;
    std::cout << "every measurement was produced\n";
  }
  return 0;
}
