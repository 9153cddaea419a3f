// A lab on one server: N stations in their own pseudo-terminals, all in the
// same directory, each taken through a whole test by a scripted student.
// Two bursts: all students press the key that starts the test at the same
// moment, and all give their last answers at the same moment, so that the N
// result records are written within the same second. The stations can be
// held to a few cores (taskset) to stand for a small server.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "probes.h"
#include "stats.h"

namespace exam::bench {

struct LabOptions {
  std::filesystem::path station;
  std::vector<std::string> environment;
  int stations = 50;
  Milliseconds window{5000};  // the idle window while all stations count down
  std::string cpus;           // taskset's CPU list for the stations; "" for any CPU
  bool seats = false;         // the lab keeps seats' states, each station an SSH client of its own
  bool verbose = false;
};

// What the check of "student.rez" found.
struct RecordCheck {
  int lines = 0;                      // CR LF terminated lines in the file
  int whole = 0;                      // lines that parse as a complete record of a known student
  int rightMark = 0;                  // of those, with the mark the student's answers earn
  int duplicates = 0;                 // records of a student seen before
  bool trailingBytes = false;         // bytes after the last CR LF
  std::vector<std::string> problems;  // the first few lines that failed, and why
};

// What the check of "answers.jsonl" found.
struct JournalCheck {
  int lines = 0;                      // "\n" terminated lines in the file
  int whole = 0;                      // lines that parse as a journal entry of a known student
  int matching = 0;                   // of those, agreeing with the student's answers and record
  int duplicates = 0;                 // entries of a student seen before
  bool trailingBytes = false;         // bytes after the last line end
  std::vector<std::string> problems;  // the first few lines that failed, and why
};

struct LabFigures {
  int stations = 0;
  std::string cpus;  // what the stations were held to; "" for any CPU
  int finished = 0;  // students that got to the lock and out again
  double wallSeconds = 0;
  double finishSpreadSeconds = 0;  // first to last lock screen after the common last answer
  Summary cpuSecondsPerStation;    // utime + stime over the whole run, at the lock
  Summary runSecondsPerStation;    // the same from schedstat, to the nanosecond
  Summary cpuSharePerStation;      // the same over the station's lifetime
  double coresUsed = 0;            // all stations' CPU time over the wall time
  Summary keyLatencyMs;            // Down in the answer list, under the load
  Summary peakKb;
  // From the moment every student pressed the start key to question 1 on
  // each screen, and from the common last answer to each lock screen.
  Summary startBurstSeconds;
  Summary finishBurstSeconds;
  // Every station watched at once while all of them show question 1 and
  // count down: what a lab of waiting students costs the server.
  std::vector<IdleFigures> countdownIdle;
  RecordCheck records;
  JournalCheck journal;
  std::vector<std::string> failures;
};

LabFigures RunLab(const LabOptions& options);

// Checks every line of the results file against the students' names and
// expected marks (surname i is LabSurname(i), its mark ExpectedMark(i)).
RecordCheck CheckRecords(const std::string& fileBytes, int stations);

// Checks every line of the answer journal against the students: surname,
// group, test, mark, the bank's digest and the answer at each position.
JournalCheck CheckJournal(const std::string& fileBytes, int stations);

std::string LabSurname(int student);
int LabAnswer(int student, int position);  // the answer a student gives at a position
int ExpectedMark(int student);

}  // namespace exam::bench
