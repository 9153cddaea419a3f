// The raw figures of the single-program measurements, one entry per run or
// per key, as the report summarises them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "probes.h"

namespace exam::bench {

struct ProgramFigures {
  std::string name;             // "station", "dialog --menu", "dialog --pause"
  std::string command;          // what was started
  std::string downKey;          // the bytes sent for Down, in the cursor-key mode the program set
  std::vector<double> startMs;  // start to the first complete screen
  std::vector<double> peakKb;   // VmHWM at the end of each run (the station: after the test)
  std::vector<double> menuPeakKb;                        // VmHWM once the menu keys are done
  std::map<std::string, std::vector<IdleFigures>> idle;  // by stage
  // By where the key was pressed: "menu", "answers" (Down keys), "letters"
  // and "backspaces" (in a text field).
  std::map<std::string, std::vector<KeyFigures>> keys;
  std::vector<std::string> failures;  // runs that did not get through
};

}  // namespace exam::bench
