// A record of "student.rez", the results file: one per finished test, the
// station appends it and examctl reads it back. Fields start in fixed
// columns: surname 1, group 22, mark 33, test 40, date 50. A mark field that
// runs past column 39 ends its line, and the record goes on over a second
// line that begins with 39 spaces.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace exam {

inline constexpr std::string_view kResultsFile = "student.rez";

// Columns (from 1) where the fields of a record start.
inline constexpr int kSurnameColumn = 1;
inline constexpr int kGroupColumn = 22;
inline constexpr int kMarkColumn = 33;
inline constexpr int kTestColumn = 40;
inline constexpr int kDateColumn = 50;

// The longest line the station writes: a record that ends with its date
// ("mm-dd-yyyy") in column 50. A longer line is no part of a record.
inline constexpr std::size_t kLongestResultLine = kDateColumn - 1 + 10;

// Where the station's record of a test ended up, as its results window
// tells it and its line of the answer journal keeps it.
enum class RecordState {
  Written,             // in the file and on the disk
  WrittenCloseFailed,  // on the disk, but closing the file reported an error
  Unconfirmed,         // in the file, but the disk did not confirm it
  NotWritten,          // not in the file, which is as it was
  Abandoned,           // none: the attempt ended before its last answer
};

// The bytes of one record, CP866, ending in CR LF; date is "mm-dd-yyyy".
std::string FormatResultRecord(std::string_view surname, std::string_view group, int testNumber,
                               float mark, std::string_view date);

struct ResultRecord {
  std::string surname;  // CP866, without the spaces that pad its column
  std::string group;    // CP866, likewise
  float mark = 0;
  int test = 0;
  int year = 0, month = 0, day = 0;
};

struct ParsedRecord {
  ResultRecord record;
  std::size_t lines = 1;  // 1, or 2 for a record with a long mark
};

// Why a line is not (the start of) a record: a code, with the mark's text
// where that is what cannot be read. examctl words it in the user's
// language.
enum class RecordFault {
  Blank,                 // a blank line
  TooShort,              // too short for a record
  SurnamePastColumn,     // the surname runs past column 20
  GroupPastColumn,       // the study group runs past column 29
  NoMark,                // no mark in column 33
  MarkNotANumber,        // the mark (in mark) is not a number
  NoTestMarker,          // no "(К/р N" in column 40
  TestNotWritten,        // the test number is not written as "(К/р N 3)"
  TestNotANumber,        // the test number is not a number from 1 up
  DateNotInColumn,       // the date does not begin in column 50
  DateNotWritten,        // the date is not written as mm-dd-yyyy
  NothingAfterMark,      // nothing readable after the mark
  TextAfterLongMark,     // text after a mark that runs past column 39
  LongMarkNotContinued,  // a long mark, and the next line does not go on with the test and date
  LineTooLong,           // longer than kLongestResultLine, whatever it holds
};

struct RecordError {
  RecordFault fault = RecordFault::Blank;
  std::string mark{};  // for MarkNotANumber: the mark as written, UTF-8
};

// A record's fields where they stand in its lines (CP866, without the
// spaces that pad their columns), for a reader that takes records by the
// hundred thousand without making strings of them.
struct RecordFields {
  std::string_view surname, group;
  float mark = 0;
  int test = 0;
  int year = 0, month = 0, day = 0;
  std::size_t lines = 1;
};

// The record that begins at lines[0], lines without their line ends.
// lines[1], when there is one, is looked at only for a record with a long
// mark. Blank lines are no records, nor is a line longer than
// kLongestResultLine.
std::variant<ParsedRecord, RecordError> ParseResultRecord(std::span<const std::string_view> lines);
// The same, its texts pointing into lines.
std::variant<RecordFields, RecordError> ParseResultRecordFields(
    std::span<const std::string_view> lines);

}  // namespace exam
