/*
 * Checks that a result record written by FormatResultRecord is read back unchanged by
 * ParseResultRecord, and that incomplete records are refused. Each test makes a record's bytes,
 * views them as lines and hands these to the parser, which answers with either a ParsedRecord or a
 * RecordError. The lines are views into the string, so that string must stay alive while they are
 * in use.
 */
#include "records/result_record.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/cp866.h"

namespace exam {
namespace {

// The lines of a record's bytes, without their CR LF.
std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    lines.push_back(bytes.substr(0, end));
    // Text after the last CR LF counts as a line of its own and ends the loop. The check for npos
    // is needed because npos + 2 wraps round to 1, which would start again at the second byte.
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 2);
  }
  return lines;
}

struct RoundTrip {
  std::string surname;  // UTF-8
  std::string group;
  int test;
  float mark;
  std::size_t lines;
};

TEST(ResultRecordTest, WhatIsFormattedParsesBackTheSame) {
  const std::vector<RoundTrip> cases = {
      {"Студент", "EL-12-99", 3, 4.5f, 1},
      {"ABCDEFGHIJKLMNOPQRST", "GROUP-08", 1, 5, 1},
      {"Петрова-Водкина Анна", "ГР-12345", 12, 0.75f, 1},
      {"X", "Y", 10, 0, 1},
      {"Z", "Z", 2, 3.455f, 1},
      {"W", "Z", 2, 3.4525f, 2},  // a long mark goes on over a second line
      {"V", "Z", 11, -0.5f, 1},
      {"U", "Z", 7, -1.5f, 1},
      {"T", "Z", 7, -3.4525f, 2},
  };
  for (const auto& c : cases) {
    const std::string bytes =
        FormatResultRecord(Cp(c.surname), Cp(c.group), c.test, c.mark, "09-01-2026");
    ASSERT_TRUE(bytes.ends_with("\r\n")) << c.surname;
    const std::vector<std::string_view> lines = Lines(bytes);
    ASSERT_EQ(lines.size(), c.lines) << c.surname;
    const auto parsed = ParseResultRecord(lines);
    ASSERT_TRUE(std::holds_alternative<ParsedRecord>(parsed))
        << c.surname << ": " << static_cast<int>(std::get<RecordError>(parsed).fault);
    const auto& [record, used] = std::get<ParsedRecord>(parsed);
    // The parser also says how many lines it took, so a caller can tell where the next record
    // starts: 1 for the mark 4.5, 2 for 3.4525.
    EXPECT_EQ(used, c.lines) << c.surname;
    EXPECT_EQ(Cp866ToUtf8(record.surname), c.surname);
    EXPECT_EQ(Cp866ToUtf8(record.group), c.group) << c.surname;
    EXPECT_EQ(record.mark, c.mark) << c.surname;
    EXPECT_EQ(record.test, c.test) << c.surname;
    EXPECT_EQ(record.year, 2026) << c.surname;
    // The date is written month first: 09-01-2026 is the first of September.
    EXPECT_EQ(record.month, 9) << c.surname;
    EXPECT_EQ(record.day, 1) << c.surname;
  }
}

TEST(ResultRecordTest, ALongMarkWithoutItsSecondLineIsNoRecord) {
  const std::string bytes = FormatResultRecord("W", "Z", 2, 3.4525f, "09-01-2026");
  const std::vector<std::string_view> lines = Lines(bytes);
  ASSERT_EQ(lines.size(), 2u);
  const std::string_view firstOnly[] = {lines[0]};
  EXPECT_TRUE(std::holds_alternative<RecordError>(ParseResultRecord(firstOnly)));
  // A second line that starts a record of its own is not taken for the rest of the mark.
  const std::string_view followedByAnother[] = {lines[0], lines[0]};
  EXPECT_TRUE(std::holds_alternative<RecordError>(ParseResultRecord(followedByAnother)));
}

TEST(ResultRecordTest, ALineCutOffBeforeTheDateIsNoRecord) {
  const std::string bytes = FormatResultRecord("W", "Z", 3, 4, "09-01-2026");
  const std::string_view line = Lines(bytes)[0];
  // Cut after the test number, before and at the date's column, and inside the date.
  for (const std::size_t length : {48u, 49u, 50u, 55u}) {
    // The date begins at offset 49, so lengths 48 and 49 hold none of it, 50 holds one character
    // and 55 holds "09-01-".
    const std::string_view cut[] = {line.substr(0, length)};
    const auto parsed = ParseResultRecord(cut);
    ASSERT_TRUE(std::holds_alternative<RecordError>(parsed)) << length;
    EXPECT_EQ(std::get<RecordError>(parsed).fault, RecordFault::DateNotWritten) << length;
  }
}

TEST(ResultRecordTest, MarksReadAsFromCharsReadsThem) {
  // Short decimals have a quicker way; every mark must come out the same.
  const std::vector<std::string> marks = {"4",    "4.5", "0.75", "3.452", "12345", "0.1",  "9.999",
                                          "07.5", "5.",  ".5",   "1e2",   "0.3",   "2.675"};
  for (const std::string& mark : marks) {
    std::string line =
        std::string("S").append(20, ' ') + std::string("G").append(10, ' ') + " " + mark + " ";
    // The mark starts at offset 33 and the next field at 39. With the space after it, five
    // characters are the most that fit: 33 + 5 + 1 = 39. A longer mark would make the subtraction
    // wrap round.
    line.append(39 - line.size(), ' ');
    line += Cp("(К/р N 1)");
    line.append(49 - line.size(), ' ');
    line += "09-01-2026";
    const std::string_view lines[] = {line};
    const auto parsed = ParseResultRecord(lines);
    ASSERT_TRUE(std::holds_alternative<ParsedRecord>(parsed))
        << mark << ": " << static_cast<int>(std::get<RecordError>(parsed).fault);
    float expected = 0;
    std::from_chars(mark.data(), mark.data() + mark.size(), expected);
    const float read = std::get<ParsedRecord>(parsed).record.mark;
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << mark;
  }
}

}  // namespace
}  // namespace exam
