// A seat's state: one small file per seat in the lab's "seats" folder,
// which the station replaces in one step whenever the seat's state changes
// (the menu, identification, the start of each question, each answer, the
// record, the lock, each wrong code there, the end), so that a lock or an
// interrupted test outlasts the station's process. examctl lists and resets
// them.
//
// The file is UTF-8 text, one "key value" a line ending in LF, the first
// line "exam-station seat 1". Keys appear in a fixed order; "answer" and
// "resumed" may repeat, the rest at most once. The file is written by the
// kiosk group: every reader takes it as hostile.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wall_time.h"
#include "records/answer_journal.h"
#include "records/test_questions.h"

namespace exam {

inline constexpr std::string_view kSeatsDir = "seats";
// A seat's state holds a few hundred bytes; a larger file is damaged.
inline constexpr std::size_t kLargestSeatFile = 64 * 1024;
// A state dated more than this after the reader's clock is damaged.
inline constexpr long long kSeatFutureSlack = 86400;
// The seconds an interrupted question gets back at the least.
inline constexpr double kLeastResumeSeconds = 10;

// What the seat was doing when its state was written.
enum class SeatStage {
  Menu,            // the test menu
  Identification,  // surname and group being typed, the instructions
  Test,            // a question on the screen
  Lock,            // the mark shown, the console lock
  Held,            // the console lock without a mark: an attempt ended unfinished
  End,             // the farewell
};
std::string_view SeatStageName(SeatStage stage);

// How far the record and the journal line of a finished test got. Pending:
// about to be written, so that a station killed meanwhile looks for it
// before it writes it again. The journal's line stays pending at the lock:
// a station started again there looks for it once more.
enum class SeatWrite { None, Pending, Written, CloseFailed, Unconfirmed, NotWritten };

struct SeatState {
  std::string seat;  // the seat's address: "10.0.0.9", "lab-pc-07:tty1"
  SeatStage stage = SeatStage::Menu;
  long long changed = 0;  // the last change, as LocalSeconds

  // From the test on.
  std::string surname;  // UTF-8, as recorded
  std::string group;    // UTF-8, as recorded
  int test = 0;         // 1 to 12
  std::string bank;     // "work1.dan"
  std::string bankSha256;
  int timePercent = 100;                        // the time factor in hundredths
  std::array<int, kTestQuestions + 1> drawn{};  // positions 1 to 5
  std::vector<JournalQuestion> answers;         // the positions finished, in order
  double secondsLeft = 0;                       // of the question on screen (Test)
  std::vector<std::string> resumed;             // ISO times the test went on again

  // Lock: what the test came to.
  double mark = 0;
  SeatWrite record = SeatWrite::None;
  long long recordFrom = 0;  // the results file's size before the record
  std::string date;          // the record's date, "mm-dd-yyyy"
  SeatWrite journal = SeatWrite::None;
  long long journalFrom = 0;  // the journal's size before its line
  std::string journalTime;    // the line's "time"
  int wrongCodes = 0;         // typed at the lock so far

  // Held: why ("abandoned": the test could not go on).
  std::string held;
};

// A local date and time as seconds since 1970-01-01 00:00 of the same
// clock (the zone's offset left out): the station never looks up its time
// zone for a seat's state, and examctl shows it as the local time it was.
long long LocalSeconds(const WallTime& time);

// The position of the question on screen in a Test state: one after the
// last finished.
inline int CurrentPosition(const SeatState& state) {
  return static_cast<int>(state.answers.size()) + 1;
}

// The file's text.
std::string FormatSeatState(const SeatState& state);

// The state of a file's text, or nothing with the reason (English) in error.
std::optional<SeatState> ParseSeatState(std::string_view text, std::string& error);

// The seat's address: SSH_CONNECTION's first field when there is one (the
// client's address), otherwise host:tty, the terminal as its device name
// has it below /dev ("lab-pc-07:pts/3"). Empty when there is neither.
std::string SeatAddress(std::string_view sshConnection, std::string_view host,
                        std::string_view tty);

// The file names of a seat in the "seats" folder, made from its address:
// letters, digits, '.', '-' and '_' stand for themselves (not a leading
// '.'), every other byte is %XX. Empty for an empty address or one too long
// for a file name.
std::string SeatFileStem(std::string_view address);
inline constexpr std::string_view kSeatStateSuffix = ".seat";
inline constexpr std::string_view kSeatLockSuffix = ".lock";
inline constexpr std::string_view kSeatNewSuffix = ".new";
inline constexpr std::string_view kSeatDamagedSuffix = ".damaged";

// The address a stem stands for; nothing when it is no stem SeatFileStem
// makes.
std::optional<std::string> SeatAddressOfStem(std::string_view stem);

// The time factor's text, "1", "1.5", "1.25", and back: 1 to 3 with at most
// two decimals.
std::string TimeFactorText(int percent);
std::optional<int> TimeFactorPercent(std::string_view text);
inline constexpr int kLeastTimePercent = 100;
inline constexpr int kMostTimePercent = 300;

// The journal line of an attempt that ended unfinished ("record":
// "abandoned"), with the answers it had.
JournalEntry AbandonedEntry(const SeatState& state, std::string time);

}  // namespace exam
