// What `lab watch` shows of a lab at one moment: a row for each seat with
// what it is doing, the counts of each state, what needs the supervisor,
// and with a class list who of it has not started. Made from the seats as
// found (their states, whether a station holds them) and the day's records,
// on a clock the caller gives, so that the same seats read at the same
// moment show the same, live or once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "records/seat_state.h"

namespace exam::admin {

struct Roster;

// A seat as found in the lab.
struct SeatSight {
  std::string address;             // "10.0.0.9", "lab-pc-07:tty1"
  std::string name;                // UTF-8, as station.conf names it; empty when it does not
  std::optional<SeatState> state;  // nothing: no state file, or a damaged one
  std::string damage;              // why the file is damaged; empty when it is not
  bool held = false;               // a station holds the seat now
};

// A record of student.rez from today.
struct TodayRecord {
  std::string surname;  // UTF-8
  std::string group;    // UTF-8
  int test = 0;
  float mark = 0;
};

// What a seat is doing, as the supervisor tells it.
enum class SeatActivity {
  Menu,
  Identification,
  Question,     // a question on the screen, its countdown running
  Stalled,      // in a test that has not changed for longer than a question lasts
  Lock,         // the mark shown, the console lock waiting for a code
  Interrupted,  // a test ended before its time: waiting for a supervisor
  Finished,     // the farewell after a test, or a station left from its menu
  NoStation,    // no station on the seat
  Damaged,      // its state file cannot be read
};
inline constexpr int kActivityCount = 9;

// A question lasts 40 seconds times the seat's factor; a test that has not
// changed for that long and this much more has stalled.
inline constexpr long long kStallGrace = 60;

struct WatchRow {
  std::string seat;     // as shown: the name, or the address (visible text)
  std::string address;  // the address, visible text
  SeatActivity activity = SeatActivity::NoStation;
  bool stationEnded = false;  // no station holds the seat, though its state says one was there
  int question = 0;           // Question, Stalled, Interrupted: its position, 1 to 5
  int secondsLeft = 0;        // Question
  float mark = 0;             // Lock, Finished (hasMark)
  bool hasMark = false;
  int wrongCodes = 0;      // Lock, Interrupted at the lock
  bool abandoned = false;  // Interrupted: the attempt was given up, the seat waits at the lock
  std::string surname;     // visible text, empty before the test
  std::string group;
  int test = 0;          // 0 before a test is chosen
  long long since = -1;  // seconds since its last change; -1 unknown
  std::string damage;    // Damaged: why, visible text
  bool needsSupervisor = false;
};

enum class AlarmKind { Damaged, Interrupted, Stalled, WrongCodes, NotListed, Retake };

// Something that needs the supervisor, in the user's language.
struct WatchAlarm {
  AlarmKind kind = AlarmKind::Damaged;
  std::string text;
};

// Three wrong codes at one lock are an alarm.
inline constexpr int kAlarmingWrongCodes = 3;

struct WatchView {
  std::array<int, kActivityCount> counts{};
  std::vector<WatchAlarm> alarms;
  std::vector<WatchRow> rows;           // in the seats' order, names as numbers sort
  bool roster = false;                  // a class list was given
  std::vector<std::string> notStarted;  // its students not seen today, as the list names them
  bool NeedsSupervisor() const { return !alarms.empty(); }
};

// The view of the seats at now (seconds since 1970), with the records of
// today and, when given, the class list.
WatchView BuildWatchView(const std::vector<SeatSight>& seats,
                         const std::vector<TodayRecord>& records, const Roster* roster,
                         long long now);

// The texts of a row and of the counts, in the user's language.
std::string ActivityName(SeatActivity activity);  // "in a test", for the counts
std::string ActivityText(const WatchRow& row);    // "question 3/5, 25 s left"
std::string SinceText(long long seconds);         // "4:05", "1:02:03"; "" when unknown
std::string MarkText(float mark);                 // "4.20", with the locale's point
std::string CountsText(const WatchView& view);    // "30 seats: 12 in a test, 2 at the lock"

// Names as the supervisor reads them: "место 9" before "место 10".
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace exam::admin
