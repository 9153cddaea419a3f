// examctl-bench: examctl's commands over a school's files of 1e3 to 1e6
// lines, each beside `wc -l` of the same file and DuckDB computing the same
// per-question figures on one thread. Every program runs held to one CPU;
// the rounds are interleaved (round 1 of every command, then round 2, ...)
// and the medians of wall time and peak RSS are reported. See
// bench/examctl/README.md and bench/examctl/run.sh.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "school_files.h"

namespace {

namespace fs = std::filesystem;

#ifdef BENCH_EXAMCTL_PATH
constexpr const char* kDefaultExamctl = BENCH_EXAMCTL_PATH;
#else
constexpr const char* kDefaultExamctl = "examctl";
#endif
#ifdef BENCH_BANKS_DIR
constexpr const char* kDefaultBanks = BENCH_BANKS_DIR;
#else
constexpr const char* kDefaultBanks = "banks";
#endif

// The defaults stand unless main's option loop overwrites them. Relative paths here are made
// absolute before a measured program gets them, because it runs in another directory.
struct Options {
  std::string examctl = kDefaultExamctl;
  fs::path banks = kDefaultBanks;
  fs::path work = "examctl-bench-files";
  std::vector<long> sizes = {1000, 10000, 100000, 200000, 1000000};
  std::vector<long> rosterRecords = {10000, 100000};
  int rosterStudents = 5000;
  int rounds = 5;
  int cpu = 0;
  // Empty means no comparison: every later step that concerns DuckDB tests this path, not the
  // reason below.
  fs::path duckdb;  // the npm prefix @duckdb/node-api is installed into
  // Why DuckDB was left out; it is printed at the start and recorded in the JSON.
  std::string duckdbSkipped;
  fs::path script;  // duckdb_items.mjs
  fs::path json;
  std::string commit = "unknown";
  bool check = false;
  bool verbose = false;
};

void Usage() {
  std::cout << R"(usage: examctl-bench [options]
  --examctl PATH     examctl to measure (default: this build's)
  --banks DIR        the demo banks workN.dan (default: this build's)
  --work DIR         where the generated files go (default examctl-bench-files)
  --lines N[,N...]   journal lines (default 1000,10000,100000,200000,1000000)
  --rounds N         interleaved rounds of every command (default 5)
  --roster-records N[,N...]
                     records held against a class list by results check
                     --roster, most by students not on it (default
                     10000,100000; 0 for none)
  --roster-students N  students on that class list (default 5000)
  --cpu N            the CPU every measured program is held to (default 0)
  --duckdb DIR       the npm prefix holding @duckdb/node-api, for the comparison
  --no-duckdb REASON measure without DuckDB, saying why
  --script FILE      duckdb_items.mjs (default: beside this program's source)
  --json FILE        write the figures there
  --commit TEXT      the source revision, recorded with the figures
  --check            exit 1 unless every command ran and succeeded (no
                     thresholds on the figures)
  --verbose          say what runs
)";
}

// One program to measure. The name is also its key for collecting runs and for finding its
// baseline in the table, so names must differ within one size.
struct Command {
  std::string name;
  std::vector<std::string> argv;
  bool duckdb = false;
  int status = 0;  // the exit status of a run that did its work
};

// The defaults describe a run that could not be started or waited for: no time, no memory, not ok.
struct Run {
  double seconds = 0;
  long maxRssKb = 0;
  bool ok = false;
};

// Runs argv in directory, held to cpu, its output to /dev/null (or to
// outPath), and returns its wall time and peak resident set.
Run Measure(const std::vector<std::string>& argv, const fs::path& directory, int cpu,
            const std::map<std::string, std::string>& environment, int expected = 0) {
  // Forks, prepares the child, replaces it with the program and waits for it. The clock starts
  // before the fork, so process creation, the child's setup and program loading are all part of
  // the time.
  Run run;
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    // The CPU is set in the child only, so the harness itself stays unpinned. The setting survives
    // exec and is inherited by threads and processes the program starts.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    // _exit leaves at once, without flushing the copies of the parent's output buffers that fork
    // made. Status 127 differs from the 0 or 1 expected of the commands, so the run counts as
    // failed.
    if (chdir(directory.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    // Opened after chdir, so the log lies beside the measured files. Appending keeps the messages
    // of earlier rounds and commands.
    const int errors = open("stderr.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(errors, 2);
    // The final 1 makes these values replace inherited ones.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    // execvp wants pointers to non-const char but does not change the strings, which argv keeps
    // alive until the exec.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execvp returns only when it fails, so the line after it is reached only then.
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 gives the resource use of this one child. getrusage for all children would report the
  // largest peak so far, and a small program run after a big one would show the big one's memory.
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Linux gives ru_maxrss in kilobytes.
  run.maxRssKb = usage.ru_maxrss;
  // A program ended by a signal has no exit status and counts as failed whatever was expected.
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == expected;
  return run;
}

// Sorts its own copy, so the caller's order is kept. An even count gives the mean of the two
// middle values: 1, 2, 3, 10 gives 2.5. x must not be empty, which means at least one round.
template <typename T>
T Median(std::vector<T> x) {
  std::sort(x.begin(), x.end());
  const std::size_t n = x.size();
  return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

// "1000,10000" gives two sizes, and an empty text gives none. std::stol throws on an item that
// does not start with a number.
std::vector<long> ParseSizes(const std::string& text) {
  std::vector<long> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stol(item));
  return out;
}

std::string Machine() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    // The first processor's entry stands for all of them. The text starts two characters past the
    // position of the colon, which skips the colon and the space after it.
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  utsname name{};
  uname(&name);
  return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs, Linux " +
         name.release;
}

// Escapes quotes and backslashes only, so s must hold no control characters such as line ends.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// One row of the table and one object in the JSON. For the class list check, lines holds the
// number of records.
struct Figure {
  long lines = 0;
  std::string command;
  double seconds = 0;
  double megabytes = 0;
  int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // The default script is looked for beside this source, at the path the compiler was given for
  // it.
  o.script = fs::path(__FILE__).parent_path() / "duckdb_items.mjs";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option. It moves the loop's own i forward, so the value is not
    // read as an option next; with nothing left it ends the program with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "examctl-bench: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--examctl")
      o.examctl = value();
    else if (a == "--banks")
      o.banks = value();
    else if (a == "--work")
      o.work = value();
    else if (a == "--lines")
      o.sizes = ParseSizes(value());
    else if (a == "--rounds")
      o.rounds = std::stoi(value());
    else if (a == "--roster-records")
      o.rosterRecords = ParseSizes(value());
    else if (a == "--roster-students")
      o.rosterStudents = std::stoi(value());
    else if (a == "--cpu")
      o.cpu = std::stoi(value());
    else if (a == "--duckdb")
      o.duckdb = value();
    else if (a == "--no-duckdb")
      o.duckdbSkipped = value();
    else if (a == "--script")
      o.script = value();
    else if (a == "--json")
      o.json = value();
    else if (a == "--commit")
      o.commit = value();
    else if (a == "--check")
      o.check = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--help") {
      Usage();
      return 0;
    } else {
      std::cerr << "examctl-bench: unknown option " << a << "\n";
      Usage();
      return 2;
    }
  }
  // From here on an empty duckdb path comes with a reason.
  if (o.duckdb.empty() && o.duckdbSkipped.empty()) o.duckdbSkipped = "no --duckdb given";
  // A prefix without the package is treated like no prefix: clearing the path turns the comparison
  // off, instead of letting every DuckDB round fail.
  if (!o.duckdb.empty() && !fs::exists(o.duckdb / "node_modules" / "@duckdb" / "node-api")) {
    o.duckdbSkipped = o.duckdb.string() + " holds no @duckdb/node-api";
    o.duckdb.clear();
  }
  // Made absolute because the child changes directory before exec, where a relative path would
  // point elsewhere.
  const std::string examctl = fs::absolute(o.examctl).string();
  if (!o.duckdbSkipped.empty()) std::cout << "DuckDB skipped: " << o.duckdbSkipped << "\n";

  std::vector<Figure> figures;
  bool allRan = true;
  for (const long lines : o.sizes) {
    // Each size has its own directory, so its files, outputs and error log do not mix with another
    // size's.
    const fs::path directory = fs::absolute(o.work / std::to_string(lines));
    exam::bench::SchoolShape shape;
    shape.lines = lines;
    std::string error;
    if (o.verbose) std::cout << "generating " << lines << " lines in " << directory << "\n";
    if (!exam::bench::WriteSchoolFiles(shape, o.banks, directory, error)) {
      std::cerr << "examctl-bench: " << error << "\n";
      return 1;
    }
    // The journal and the results file have the same number of lines but differ in bytes, so each
    // gets its own wc baseline. Commands that write output files write them again in every round.
    std::vector<Command> commands = {
        {"wc -l answers.jsonl", {"wc", "-l", "answers.jsonl"}},
        {"wc -l student.rez", {"wc", "-l", "student.rez"}},
        {"results", {examctl, "results", "student.rez"}},
        {"results --xlsx", {examctl, "results", "student.rez", "--xlsx", "results.xlsx"}},
        {"results items --csv", {examctl, "results", "items", "--csv", "answers.jsonl"}},
        {"report --journal",
         {examctl, "report", "student.rez", "--journal", "answers.jsonl", "-o", "report.html"}},
    };
    if (!o.duckdb.empty()) {
      commands.push_back(
          {"DuckDB items", {"node", fs::absolute(o.script).string(), "answers.jsonl"}, true});
    }
    std::map<std::string, std::vector<Run>> runs;
    // Measure only appends to the log, so messages of an earlier benchmark run would otherwise
    // stay in it.
    fs::remove(directory / "stderr.log");
    // Rounds are the outer loop so that a slow spell of the machine is spread over the commands
    // rather than falling on all rounds of one.
    for (int round = 0; round < o.rounds; ++round) {
      for (const auto& c : commands) {
        // An empty LC_ALL counts as unset, so one inherited from the shell cannot override LANG.
        std::map<std::string, std::string> environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
        if (c.duckdb) environment["DUCKDB_PREFIX"] = fs::absolute(o.duckdb).string();
        if (o.verbose)
          std::cout << "  " << lines << " round " << round + 1 << ": " << c.name << "\n";
        runs[c.name].push_back(Measure(c.argv, directory, o.cpu, environment));
      }
    }
    for (const auto& c : commands) {
      Figure f;
      f.lines = lines;
      f.command = c.name;
      std::vector<double> seconds, rss;
      for (const Run& r : runs[c.name]) {
        // A failed run keeps its place in the medians; the failure count is what tells that a
        // figure rests on such runs.
        seconds.push_back(r.seconds);
        rss.push_back(static_cast<double>(r.maxRssKb) / 1024);
        if (!r.ok) ++f.failures;
      }
      f.seconds = Median(seconds);
      f.megabytes = Median(rss);
      if (f.failures > 0) {
        allRan = false;
        std::cerr << "examctl-bench: " << c.name << " failed " << f.failures << " of " << o.rounds
                  << " times at " << lines << " lines (see " << (directory / "stderr.log").string()
                  << ")\n";
      }
      figures.push_back(f);
    }
  }

  // results check --roster: records against a class list, most of them of
  // students not on it, each held against the list for the one likely meant.
  for (const long records : o.rosterRecords) {
    // A count of 0 is how the option turns this part off.
    if (records <= 0) continue;
    // The prefix keeps these files apart from a journal size with the same number, such as 10000,
    // which is in both default lists.
    const fs::path directory = fs::absolute(o.work / ("roster-" + std::to_string(records)));
    exam::bench::RosterShape shape;
    shape.records = records;
    shape.students = o.rosterStudents;
    std::string error;
    if (o.verbose) std::cout << "generating " << records << " records in " << directory << "\n";
    if (!exam::bench::WriteRosterFiles(shape, directory, error)) {
      std::cerr << "examctl-bench: " << error << "\n";
      return 1;
    }
    // The closing 1 is the exit status Measure must see here, so a run of this command that exits
    // 0 counts as failed.
    const Command c = {"results check --roster",
                       {examctl, "results", "check", "student.rez", "--roster", "class.csv"},
                       false,
                       1};
    fs::remove(directory / "stderr.log");
    Figure f;
    f.lines = records;
    f.command = c.name;
    std::vector<double> seconds, rss;
    for (int round = 0; round < o.rounds; ++round) {
      if (o.verbose)
        std::cout << "  " << records << " round " << round + 1 << ": " << c.name << "\n";
      const Run r =
          Measure(c.argv, directory, o.cpu, {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}}, c.status);
      seconds.push_back(r.seconds);
      rss.push_back(static_cast<double>(r.maxRssKb) / 1024);
      if (!r.ok) ++f.failures;
    }
    f.seconds = Median(seconds);
    f.megabytes = Median(rss);
    if (f.failures > 0) {
      allRan = false;
      std::cerr << "examctl-bench: " << c.name << " failed " << f.failures << " of " << o.rounds
                << " times at " << records << " records\n";
    }
    figures.push_back(f);
  }

  // The table: each command's median time and peak RSS, with its time
  // over wc -l of the file it reads and over DuckDB's.
  auto find = [&](long lines, const std::string& name) -> const Figure* {
    // Returns the first match, or null when that command was not measured at this size, as with
    // DuckDB left out.
    for (const auto& f : figures) {
      if (f.lines == lines && f.command == name) return &f;
    }
    return nullptr;
  };
  std::printf("%9s  %-22s %10s %9s %9s %9s\n", "lines", "command", "seconds", "peak MB", "x wc -l",
              "x DuckDB");
  for (const auto& f : figures) {
    // The file a command reads is told from words in its name, so renaming a command can change
    // its baseline. "results items --csv" is set against the journal, while "results --xlsx" is
    // set against student.rez.
    const bool journal = f.command.find("items") != std::string::npos ||
                         f.command.find("report") != std::string::npos ||
                         f.command.find("jsonl") != std::string::npos;
    const Figure* wc = find(f.lines, journal ? "wc -l answers.jsonl" : "wc -l student.rez");
    const Figure* duck = find(f.lines, "DuckDB items");
    // A ratio that does not apply stays an empty string, which printf pads to the column's width.
    char overWc[32] = "", overDuck[32] = "";
    // The class list's records are files of their own.
    const bool roster = f.command == "results check --roster";
    // Without the roster test, a check of 10000 records would find the wc time of the 10000-line
    // school file, which is another file. The last test avoids dividing by zero.
    if (!roster && wc != nullptr && wc != &f && wc->seconds > 0) {
      // For example, 0.050 s against 0.002 s for wc prints 25.0.
      std::snprintf(overWc, sizeof overWc, "%.1f", f.seconds / wc->seconds);
    }
    // DuckDB reads the journal: beside the commands that do.
    if (journal && duck != nullptr && duck != &f && duck->seconds > 0) {
      std::snprintf(overDuck, sizeof overDuck, "%.2f", f.seconds / duck->seconds);
    }
    std::printf("%9ld  %-22s %10.4f %9.1f %9s %9s\n", f.lines, f.command.c_str(), f.seconds,
                f.megabytes, overWc, overDuck);
  }

  if (!o.json.empty()) {
    std::ofstream out(o.json);
    std::time_t now = std::time(nullptr);
    char date[32];
    // The Z in the format stands for UTC, so the time has to come from gmtime and not localtime.
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    out << "{\n  \"date\": " << JsonString(date) << ",\n  \"commit\": " << JsonString(o.commit)
        << ",\n  \"machine\": " << JsonString(Machine()) << ",\n  \"cpu\": " << o.cpu
        << ",\n  \"rounds\": " << o.rounds
        << ",\n  \"duckdb_skipped\": " << JsonString(o.duckdbSkipped) << ",\n  \"figures\": [\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
      const auto& f = figures[i];
      // JSON allows no comma after the last element, hence the test on i.
      out << "    {\"lines\": " << f.lines << ", \"command\": " << JsonString(f.command)
          << ", \"seconds\": " << f.seconds << ", \"peak_mb\": " << f.megabytes
          << ", \"failures\": " << f.failures << "}" << (i + 1 < figures.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
  }
  // The table and the JSON are already written at this point, so a failed check still leaves its
  // figures behind.
  if (o.check && !allRan) return 1;
  return 0;
}
