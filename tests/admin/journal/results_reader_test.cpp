/*
 * Reads back, with ReadResults, files made by the station's own AppendResultRecord, so that the
 * writer and the reader are held to one layout. StationResults appends records in a temporary
 * directory and returns the bytes, which the tests then read as they are or damage first. Both
 * what was read and the line numbers are checked, since a record may take two lines.
 */
#include <gtest/gtest.h>

#include "admin/admin_test_support.h"
#include "admin/journal/record_reader.h"
#include "app/record_append.h"
#include "base/cp866.h"

namespace exam::admin {
namespace {

using exam::fixtures::InDirectory;
using exam::fixtures::TempDir;

struct Written {
  std::string surname;  // UTF-8
  std::string group;
  int test;
  float mark;
};

// "student.rez" as the station writes it, record after record.
std::string StationResults(const std::vector<Written>& records, const std::string& before = "") {
  TempDir dir;
  // AppendResultRecord is given no path, so the file lands in the directory entered here.
  InDirectory in(dir.Path());
  if (!before.empty()) dir.Write("student.rez", before);
  exam::fixtures::ScriptedConsole s;
  for (const auto& r : records) {
    EXPECT_EQ(AppendResultRecord(s.console, Cp(r.surname), Cp(r.group), r.test, r.mark),
              RecordState::Written);
  }
  return dir.Read("student.rez");
}

TEST(ResultsReaderTest, ReadsWhatTheStationWrites) {
  const std::vector<Written> records = {
      {"Студент", "EL-12-99", 3, 4.5f},
      {"ИВАНОВ", "A", 1, 5},
      {"Петрова-Водкина Анна", "ГР-12345", 12, 0.75f},
      {"X", "Y", 10, 0},
      {"Y", "Z", 2, 0.125f},
      {"Z", "Z", 2, 3.455f},
      {"W", "Z", 2, 3.4525f},  // a long mark: the record takes two lines
      {"V", "Z", 11, -0.5f},
      {"U", "Z", 7, -1.5f},
      {"   ", "Z", 7, 1.0f / 3},
  };
  const std::string bytes = StationResults(records);
  const ResultsLog log = ReadResults(bytes);
  EXPECT_TRUE(log.damaged.empty()) << log.damaged[0].line << ": " << log.damaged[0].reason;
  ASSERT_EQ(log.entries.size(), records.size());
  const int lines[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& e = log.entries[i];
    // The last surname is only blanks, which cannot be told from the padding of its column, so it
    // reads as empty.
    EXPECT_EQ(e.surname, i == 9 ? "" : records[i].surname) << i;
    EXPECT_EQ(e.group, records[i].group) << i;
    EXPECT_EQ(e.test, records[i].test) << i;
    EXPECT_EQ(e.line, lines[i]) << i;
    EXPECT_EQ(e.year, 2026);
    EXPECT_EQ(e.month, 9);
    EXPECT_EQ(e.day, 1);
  }
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(log.entries[i].mark, records[i].mark) << i;
  // One third has no finite decimal form, so it comes back only nearly equal; the other marks must
  // match exactly.
  EXPECT_NEAR(log.entries[9].mark, 1.0f / 3, 1e-6);
}

TEST(ResultsReaderTest, ACtrlZTailEndsTheFile) {
  const std::string before = StationResults({{"Первый", "G1", 1, 2}}) + std::string(100, '\x1a');
  const std::string bytes = StationResults({{"Второй", "G2", 2, 3}}, before);
  // Without a Ctrl-Z left after the second record, the test would prove nothing about where
  // reading stops.
  ASSERT_NE(bytes.find('\x1a'), std::string::npos) << "the station left the rest of the tail";
  const ResultsLog log = ReadResults(bytes);
  EXPECT_TRUE(log.damaged.empty());
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[1].surname, "Второй");
}

TEST(ResultsReaderTest, DamagedLinesAreSkippedWithTheirNumbers) {
  const std::string good = StationResults({{"A", "G", 1, 4}});
  const std::string longMark = StationResults({{"B", "G", 2, 3.4525f}});
  const std::string firstHalf = longMark.substr(0, longMark.find("\r\n") + 2);
  std::string noDate = good;
  // The replacement is also 10 characters long, so only the form of the date is wrong and not its
  // column.
  noDate.replace(noDate.find("09-01-2026"), 10, "2026-09-01");
  std::string badMark = good;
  badMark.replace(badMark.find(" 4 "), 3, " x ");
  const std::string bytes = good + "garbage\r\n" + firstHalf + good + noDate + "\r\n" + badMark +
                            std::string(30, 'n') + "   G        4     " + Cp("(К/р N 1)") + "\r\n" +
                            good;
  const ResultsLog log = ReadResults(bytes);
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[0].line, 1);
  EXPECT_EQ(log.entries[1].line, 4);
  EXPECT_EQ(log.entries[2].line, 9);
  ASSERT_EQ(log.damaged.size(), 5u);
  const int lines[] = {2, 3, 5, 7, 8};
  const std::string words[] = {"too short", "next line does not go on", "mm-dd-yyyy",
                               "not a number", "surname runs past"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(log.damaged[i].line, lines[i]) << i;
    EXPECT_NE(log.damaged[i].reason.find(words[i]), std::string::npos) << log.damaged[i].reason;
  }
}

}  // namespace
}  // namespace exam::admin
