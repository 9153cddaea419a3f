// Helpers for the tests that run the station's programs in a terminal:
// finding the programs in the build tree, golden screens and the bank files
// the programs read.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace exam::e2e {

// The program built in this tree under that name (console-demo,
// exam-station, examctl), or nothing when it has not been built. An
// environment variable E2E_<NAME>_PATH (E2E_EXAM_STATION_PATH, ...) names
// another one instead, such as an installed program.
std::optional<std::filesystem::path> FindBuiltProgram(std::string_view name);

// Expects session.Dump() to become tests/e2e/golden/<name>.txt: the output
// is pumped until it does (a frame may still be arriving) or the wait times
// out. With the environment variable UPDATE_GOLDEN=1 the current dump is
// written instead; call it once the screen is complete.
void ExpectGoldenDump(PtySession& session, std::string_view name);

// A bank file of count questions numbered from 1, each with the given
// answer values and weight: CP866, CR LF line ends, the fields on one line.
std::string UniformBankBytes(int count, const std::array<float, 5>& values, float weight);

// Sets NAME=value in an environment, or removes NAME when value is empty.
void SetVariable(std::vector<std::string>& environment, const std::string& name,
                 const std::optional<std::string>& value);

// At the station's menu of the uniform demo lab, types a surname and a
// group and starts the test: the first question comes next.
void StartTestAtTheMenu(PtySession& session);

// Waits for the question at position and gives answer 1.
void AnswerFirstAt(PtySession& session, int position);

// libfaketime, which can make the program's clocks run faster.
std::optional<std::filesystem::path> FindLibFaketime();

// Runs the program under libfaketime with the given FAKETIME setting;
// false, with the options unchanged, when it is not installed.
bool RunUnderLibFaketime(PtyOptions& options, const std::string& faketime);

// Makes the program's clocks (wall and steady) run factor times faster
// under libfaketime; false, with the options unchanged, when it is not
// installed.
bool RunClocksFaster(PtyOptions& options, int factor);

}  // namespace exam::e2e
