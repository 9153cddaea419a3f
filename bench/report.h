// The figures as a table for the terminal and as JSON for bench/results/.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "figures.h"
#include "json.h"
#include "lab.h"

namespace exam::bench {

struct BenchResults {
  Json context;  // date, machine, commit, options: filled by the caller
  std::optional<ProgramFigures> station;
  // Another build of the station (e.g. another renderer), measured the same
  // way in the same runs; not set against dialog.
  std::optional<ProgramFigures> otherStation;
  std::optional<ProgramFigures> dialogMenu;
  std::optional<ProgramFigures> dialogPause;
  std::optional<ProgramFigures> dialogInput;
  std::vector<LabFigures> labs;
};

Json ResultsJson(const BenchResults& results);
void PrintTable(const BenchResults& results, std::ostream& out);

// What a smoke run must have produced: every measurement at least once and
// every lab record whole. Returns the problems; empty when all is there.
std::vector<std::string> MissingMeasurements(const BenchResults& results);

}  // namespace exam::bench
