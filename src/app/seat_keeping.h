// What the main sequence keeps in its seat: the state of each stage made
// from the run, and a run made again from a state left by a station that
// ended before its time.
#pragma once

#include <string>
#include <string_view>

#include "app/examination_state.h"
#include "app/seat.h"
#include "console/text_console.h"
#include "exam/administration.h"
#include "records/seat_state.h"

namespace exam {

// The state of a seat at a stage, with what the run knows of the student
// and the test so far.
SeatState SeatStateOf(TextConsole& console, const Seat& seat, const Examination& run,
                      SeatStage stage);

// The test's part of a state: the questions drawn, the answers so far and
// the seconds left of the question on screen.
void PutTestProgress(SeatState& state, const TestProgress& progress);

// The run a state of a test or of the lock stands for (surname and group in
// CP866, the answers kept), for the test to go on or the lock to come back.
void RunOfSeatState(const SeatState& state, Examination& run);

// Whether file holds bytes at or after offset from (or a little before it,
// where a Ctrl-Z the append overwrote stood): the record or journal line a
// station killed right after writing it left behind.
bool FileHoldsFrom(std::string_view file, long long from, std::string_view bytes);

// The size of a file, 0 when it is missing.
long long FileSize(std::string_view file);

// "Тест N (workN.dan)" and the student's line of the seat's windows (CP866).
std::string StudentLine(const Examination& run);

}  // namespace exam
