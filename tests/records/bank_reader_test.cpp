/*
 * Checks how question bank files are cut into raw records and where the reading stops. Bytes go
 * through an in-memory input file into ReadRawRecord for one record, or ScanBank for a whole bank,
 * and the tests compare texts, byte offsets and the kind of ending. Failed reads arrive as an
 * exception, after which the partly filled record or scan is still examined. Two helpers that pad
 * question and answer lines for storing are tested as well.
 */
#include "records/bank_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/bank_lines.h"
#include "support/numbered_questions.h"
#include "support/scripted_console.h"

namespace exam {
namespace {

using fixtures::BankBytes;
using fixtures::FixtureQuestion;
using fixtures::MakeQuestions;
using fixtures::ScriptedConsole;

// What the checking side of a failed read sees: the failure handler throws
// this instead of halting.
struct ReadFailed {};

// An input file over bytes in memory, tied to its own console. The console is declared first so
// that it exists before the file is opened and is destroyed after it. The failure handler is set
// before the file is made, so a failed read throws ReadFailed from the start.
struct Reader {
  ScriptedConsole s;
  std::unique_ptr<InputFile> file;
  explicit Reader(std::string bytes) {
    s.console.SetFailureHandler([](TextConsole&) { throw ReadFailed{}; });
    file = InputFile::FromBytes(s.console, std::move(bytes));
  }
};

// The spaces are added whatever the line holds: an empty line becomes two spaces, and blanks
// already at the ends are kept.
TEST(StoredLinesTest, QuestionLineGetsASpaceOnEitherSide) {
  EXPECT_EQ(StoredQuestionLine("ABCDEF"), " ABCDEF ");
  EXPECT_EQ(StoredQuestionLine(""), "  ");
  EXPECT_EQ(StoredQuestionLine(" a, \"b\" "), "  a, \"b\"  ");
}

TEST(StoredLinesTest, AnswerLineIsAlwaysSixtyEightWide) {
  const std::string seventy(70, 'x');
  struct Case {
    std::string line;
    std::string stored;
  };
  // One leading space and at most 67 characters of the line make 68. Shorter lines are filled with
  // spaces, as in 1 + 3 + 64 for abc, and longer ones lose their tail: of the 80 characters in the
  // fourth case the ten digits and 57 letters remain.
  const std::vector<Case> cases = {
      {"", std::string(68, ' ')},
      {"abc", " abc" + std::string(64, ' ')},
      {std::string(67, 'y'), " " + std::string(67, 'y')},
      {"0123456789" + seventy, " 0123456789" + std::string(57, 'x')},
      {seventy, " " + std::string(67, 'x')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredAnswerLine(c.line), c.stored) << c.line.size() << " characters";
  }
}

TEST(ReadRawRecordTest, TextsAsReadAndWhereEachReadBegan) {
  // Question lines keep their commas, quotes and trailing blank, while the values are split at
  // commas and lose blanks and quotes. The number beside each piece is the offset of its first
  // byte, with both line-end bytes counted.
  const std::string bytes =
      "Q1\r\n"                                                         // 0
      "\r\n"                                                           // 4
      "q, \"3\" \r\n"                                                  // 6
      "a1\r\na2\r\na3\r\na4\r\na5\r\na6\r\na7\r\na8\r\na9\r\na10\r\n"  // 15
      "60, 40 ,\"50\",30\r\n"                                          // 56
      "  44\r\n"                                                       // 73
      "2A\r\n";                                                        // 79
  Reader r(bytes);
  RawRecord record;
  ASSERT_EQ(ReadRawRecord(*r.file, record), RecordEnd::Complete);

  EXPECT_EQ(record.QuestionLine[1], "Q1");
  EXPECT_EQ(record.QuestionLine[2], "");
  EXPECT_EQ(record.QuestionLine[3], "q, \"3\" ");
  EXPECT_EQ(record.AnswerLine[1], "a1");
  EXPECT_EQ(record.AnswerLine[10], "a10");
  EXPECT_EQ(record.ValueField[1], "60");
  EXPECT_EQ(record.ValueField[2], "40");
  EXPECT_EQ(record.ValueField[3], "50");
  EXPECT_EQ(record.ValueField[4], "30");
  EXPECT_EQ(record.ValueField[5], "44");
  EXPECT_EQ(record.WeightField, "2A");

  EXPECT_EQ(record.QuestionLineOffset[1], 0u);
  EXPECT_EQ(record.QuestionLineOffset[2], 4u);
  EXPECT_EQ(record.QuestionLineOffset[3], 6u);
  EXPECT_EQ(record.AnswerLineOffset[1], 15u);
  EXPECT_EQ(record.AnswerLineOffset[10], 51u);
  EXPECT_EQ(record.ValueFieldOffset[1], 56u);
  // An offset marks where the read began, not where the text starts: 59 is the blank before 40,
  // and 73 is the first of the two blanks before 44.
  EXPECT_EQ(record.ValueFieldOffset[2], 59u);
  EXPECT_EQ(record.ValueFieldOffset[5], 73u);
  EXPECT_EQ(record.WeightFieldOffset, 79u);
  EXPECT_EQ(record.EndOffset, bytes.size());
  EXPECT_EQ(record.ReadsBegun, kReadsPerRecord);
  EXPECT_EQ(record.EndMarkerLine, 0);
}

TEST(ReadRawRecordTest, EndMarkerStopsTheRecordAtOnce) {
  Reader r("first\r\nEndOfQuestion\r\nnever read\r\n");
  RawRecord record;
  EXPECT_EQ(ReadRawRecord(*r.file, record), RecordEnd::EndMarker);
  EXPECT_EQ(record.EndMarkerLine, 2);
  EXPECT_EQ(record.ReadsBegun, 2);
  // The marker's own line is consumed, 7 + 15 = 22 bytes, and the line after it is left unread.
  EXPECT_EQ(r.file->Offset(), 22u);
}

TEST(ReadRawRecordTest, AFailingReadShowsItsPlace) {
  // Four answer lines, then the file ends: read 8 (answer line 5) fails.
  Reader r("q1\r\nq2\r\nq3\r\na1\r\na2\r\na3\r\na4\r\n");
  RawRecord record;
  EXPECT_THROW(ReadRawRecord(*r.file, record), ReadFailed);
  // The count and the offset are set before the read is tried, so they name the read that failed:
  // 3 question lines and 5 answer lines make 8, starting after seven lines of 4 bytes at 28.
  EXPECT_EQ(record.ReadsBegun, 8);
  EXPECT_EQ(record.AnswerLineOffset[5], 28u);
  EXPECT_EQ(record.AnswerLine[4], "a4");
}

TEST(ScanBankTest, HowTheReadingEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t records;
    BankEnd end;
  };
  auto withMarker = MakeQuestions(9);
  // Index 8 is the ninth record. Its first line is read before the marker turns up, and the
  // unfinished record must not be counted, which leaves 8.
  withMarker[8].line[2] = "EndOfQuestion";
  // A bank of exactly 100 records ends with QuestionLimit and not EndOfFile, so the limit is what
  // decides once the hundredth record is in.
  const std::vector<Case> cases = {
      {"empty file", "", 0, BankEnd::EndOfFile},
      {"three records", BankBytes(3), 3, BankEnd::EndOfFile},
      {"marker after the last record", BankBytes(3) + "EndOfQuestion\r\ngarbage", 3,
       BankEnd::EndMarker},
      {"marker as question line 2 of record 9", BankBytes(withMarker), 8, BankEnd::EndMarker},
      {"exactly 100 records", BankBytes(100), 100, BankEnd::QuestionLimit},
      {"120 records", BankBytes(120), 100, BankEnd::QuestionLimit},
  };
  for (const auto& c : cases) {
    Reader r(c.bytes);
    BankScan scan;
    ScanBank(*r.file, scan);
    EXPECT_EQ(scan.Records.size(), c.records) << c.name;
    EXPECT_EQ(scan.End, c.end) << c.name;
  }
}

TEST(ScanBankTest, ReadsNothingAfterTheHundredthRecord) {
  const std::string hundred = BankBytes(100);
  // The extra line is no complete record, so trying to read on would throw ReadFailed and fail the
  // test.
  Reader r(hundred + "an unfinished record\r\n");
  BankScan scan;
  ScanBank(*r.file, scan);
  EXPECT_EQ(scan.End, BankEnd::QuestionLimit);
  EXPECT_EQ(r.file->Offset(), hundred.size());
  EXPECT_EQ(scan.Records.back().EndOffset, hundred.size());
}

TEST(ScanBankTest, AFileEndingInsideARecordFailsOnTheNextRead) {
  // An empty line after the last record starts a new one.
  Reader r(BankBytes(2) + "\r\n");
  // The scan belongs to the caller and is filled as the reading goes on, so the two complete
  // records and the begun third one can still be looked at after the throw.
  BankScan scan;
  EXPECT_THROW(ScanBank(*r.file, scan), ReadFailed);
  EXPECT_EQ(scan.Records.size(), 2u);
  EXPECT_EQ(scan.Current.ReadsBegun, 2);
  EXPECT_EQ(scan.Current.QuestionLine[1], "");
}

}  // namespace
}  // namespace exam
