// "answers.jsonl", the answer journal: one JSON line (UTF-8) per finished
// test, with what was asked and answered. The station appends to it when the
// file exists; examctl reads it for item analysis and disputed marks.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/wall_time.h"
#include "records/bank_reader.h"
#include "records/menu_labels.h"
#include "records/result_record.h"
#include "records/test_questions.h"

namespace exam {

inline constexpr std::string_view kAnswerJournalFile = "answers.jsonl";

// What a line's numbers are read within, by every reader of the journal: a
// test is a menu entry, a question a record of a bank, an answer 0 (none)
// to 5, and the seconds far above the 40 of a question, yet small enough to
// round to a tenth without overflowing.
inline constexpr int kJournalTests = kMenuEntryCount;
inline constexpr int kJournalQuestionNumbers = kMaxQuestions;
inline constexpr int kJournalAnswers = kAnswersPerQuestion;
inline constexpr int kJournalMaxSeconds = 86400;

// Far more than the longest line the station writes (under 1 KiB: a surname
// of 20 and a group of 8 characters at six bytes each when escaped, five
// questions at their longest numbers): a longer line is none of its, and
// readers pass it over as damaged without holding it.
inline constexpr std::size_t kLongestJournalLine = 4096;
std::string_view AnswerEndName(AnswerEnd end);  // "answer", "esc", "timeout"

struct JournalQuestion {
  int number = 0;  // the question's number in the bank, 1 to 100
  int answer = 0;  // the answer chosen, 1 to 5; 0 for none
  AnswerEnd end = AnswerEnd::Answer;
  double seconds = 0;  // on the steady clock, to 0.1 s
  double score = 0;    // value x weight added to the mark; 0 for none
};

struct JournalEntry {
  std::string time;        // ISO 8601 with the offset: 2026-09-01T10:02:15+03:00
  std::string surname;     // UTF-8, as recorded
  std::string group;       // UTF-8, as recorded
  int test = 0;            // 1 to 12
  std::string bank;        // "work1.dan"
  std::string bankSha256;  // 64 small hexadecimal digits; empty when unknown
  double mark = 0;         // as recorded
  // Whether the mark reached "student.rez". On the line only when it did
  // not, or not surely: "record": "not written" or "unconfirmed"; a line
  // without it (and every line of older stations) stands for a record
  // written. A record closed with an error is on the disk: written.
  // An attempt that ended unfinished ("record": "abandoned") holds only the
  // questions answered before it ended, and its mark is their sum.
  RecordState record = RecordState::Written;
  // The times (ISO 8601) a test interrupted went on again after a
  // supervisor's code; on the line only when there are any.
  std::vector<std::string> resumed;
  // The time per question in hundredths of the 40 seconds; on the line
  // ("time_factor": 1.5) only when it is not 1.
  int timePercent = 100;
  std::vector<JournalQuestion> questions;  // in the order asked
};

// The record's value on the line, "not written", "unconfirmed" or
// "abandoned"; empty
// for a record written, which the line leaves out.
std::string_view RecordStateName(RecordState record);

// A number as a single-precision value shows it with 7 significant digits,
// the precision of the results file: 0.1f gives 0.1, not 0.10000000149.
double RecordedNumber(float x);

// The local date and time of a wall-clock reading, with the zone's offset
// at that moment.
std::string IsoLocalTime(const WallTime& time);

// One line of the journal, ended by "\n". Keys are in a fixed order; no
// character below 32 stays unescaped, so the line holds no line break.
std::string FormatJournalLine(const JournalEntry& entry);

// Why a line is not a journal line: a code with what its words name.
// examctl words it in the user's language.
enum class JournalFault {
  None,                // the line was read
  NotJsonLine,         // not a JSON line
  NotJsonObject,       // not a JSON object
  NotAnObject,         // (a question) not an object
  Missing,             // no "member"
  NotANumber,          // "member" is not a number
  NotAString,          // "member" is not a string
  NotAnArray,          // "member" is not an array
  WholeNumberOutside,  // "member" is not a whole number from one number to the other
  NumberOutside,       // "member" is not from one number to the other
  NotSha256,           // "member" is not 64 hexadecimal digits
  UnknownEnd,          // "member" is not answer, esc or timeout
  UnknownRecord,       // "member" is not "not written", "unconfirmed" or "abandoned"
  AnswerDisagrees,     // the answer does not agree with how the question ended
  ScoreWithoutAnswer,  // "member" is not 0 for a question without an answer
  NotTheSum,           // "member" is not the sum of the scores, capped at the number
  QuestionCount,       // "member" holds the first number of questions, not the second
  NotTimes,            // "member" is not a list of times
  NotAFactor,          // "member" is not a time factor from 1 to 3 in hundredths
  LineTooLong,         // longer than kLongestJournalLine, whatever it holds
};

struct JournalError {
  JournalFault fault = JournalFault::None;
  int question = 0;      // the question it is about, from 1; 0 for the line itself
  std::string member{};  // the member as the line names it, in quotes: "\"test\""
  // The numbers the words name, in their order, as they show them: low
  // and high, the cap, or the questions held and those a test has.
  std::array<std::string, 2> numbers{};
  bool operator==(const JournalError&) const = default;
};

// The entry of one line (without or with its "\n"), or nothing with the
// reason in error: not JSON, a key missing or of the wrong type, a value
// out of range, an answer that does not agree with how the question ended,
// a number no bank lets the station write (a score beyond any value x
// weight, a score without an answer, a mark other than the scores' sum
// capped at 5). Keys it does not know are passed over; without "record"
// the record counts as written.
std::optional<JournalEntry> ParseJournalLine(std::string_view line, JournalError& error);

// Whether every number of the entry is one the station can have written:
// the checks of ParseJournalLine on the mark and the scores, for a reader
// that takes the rest of the line apart itself.
bool NumbersStationCouldWrite(const JournalEntry& entry);

}  // namespace exam
