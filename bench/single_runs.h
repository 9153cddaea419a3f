// One program at a time in an 80 x 25 pseudo-terminal, walked through its
// stages by a script: the station, and dialog's menu and pause boxes for
// comparison, measured by the same probes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "figures.h"
#include "probes.h"

namespace exam::bench {

struct RunOptions {
  std::filesystem::path station;
  std::string dialog = "dialog";
  int runs = 5;
  Milliseconds window{5000};  // each idle window
  int menuKeys = 24;          // Down keys in the menu; a multiple of 12 ends on entry 1
  int answerKeys = 10;        // Down keys in the answer list
  std::vector<std::string> environment;
  std::string cpus;    // taskset's CPU list for the measured programs; "" for any CPU
  bool seats = false;  // the station's directory keeps seats' states
  bool verbose = false;
};

// The environment every program gets: the harness's, in a UTF-8 locale so
// that dialog can show the Cyrillic labels; the station gets the same.
std::vector<std::string> BenchEnvironment();

// Makes a program's environment that of an SSH session from address, which
// names the station's seat.
void SetSshClient(std::vector<std::string>& environment, const std::string& address);

// A program to measure, and how one run of it goes.
struct Measurement {
  ProgramFigures figures;
  RunOptions options;
  std::function<void(const RunOptions&, ProgramFigures&)> run;
};

Measurement StationMeasurement(const RunOptions& options, std::string name = "station");
Measurement DialogMenuMeasurement(const RunOptions& options);
Measurement DialogPauseMeasurement(const RunOptions& options);
Measurement DialogInputMeasurement(const RunOptions& options);

// Run 1 of every program, then run 2 of every program, and so on: a machine
// that grows busier part of the way through weighs on all of them alike.
void MeasureInterleaved(std::vector<Measurement>& measurements, int runs, bool verbose);

// Typed into the text fields, one key at a time; then Backspace takes the
// last kFieldBackspaces of them away again.
inline constexpr char kFieldLetters[] = "IVANOVXYZ";
inline constexpr int kFieldBackspaces = 3;

// The twelve menu labels, 42 characters each; entries 9 to 12 are blank.
std::vector<std::string> MenuLabels();

}  // namespace exam::bench
