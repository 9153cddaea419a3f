// Reading a bank file record by record, exactly as the station reads it.
// The loader is built on these two routines, and so is anything else that
// must see a bank the way the station sees it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_file.h"

namespace exam {

// A bank holds 7 to 100 questions: the station refuses fewer and reads no more.
inline constexpr int kMinQuestions = 7;
inline constexpr int kMaxQuestions = 100;
inline constexpr int kQuestionLines = 3;
inline constexpr int kAnswerLines = 10;
inline constexpr int kAnswersPerQuestion = 5;
inline constexpr int kReadsPerRecord = kQuestionLines + kAnswerLines + kAnswersPerQuestion + 1;

// The line that, in the place of a question line, ends the bank.
inline constexpr std::string_view kEndOfQuestion = "EndOfQuestion";

// One record as the file holds it, before anything is stored. Index 0 of
// every array is unused, as in the bank.
struct RawRecord {
  // The texts as ReadWholeLine and ReadField returned them.
  std::array<std::string, kQuestionLines + 1> QuestionLine;
  std::array<std::string, kAnswerLines + 1> AnswerLine;
  std::array<std::string, kAnswersPerQuestion + 1> ValueField;
  std::string WeightField;
  // InputFile::Offset() where each read began (a field's leading spaces
  // included).
  std::array<std::size_t, kQuestionLines + 1> QuestionLineOffset{};
  std::array<std::size_t, kAnswerLines + 1> AnswerLineOffset{};
  std::array<std::size_t, kAnswersPerQuestion + 1> ValueFieldOffset{};
  std::size_t WeightFieldOffset = 0;
  // Where the next record begins; set once the weight has been read.
  std::size_t EndOffset = 0;
  // Reads begun, 0 to 19, in file order: 1-3 the question lines, 4-13 the
  // answer lines, 14-18 the values, 19 the weight. After a failing read it
  // is the number of that read.
  int ReadsBegun = 0;
  // The question line (1-3) that was "EndOfQuestion", or 0.
  int EndMarkerLine = 0;
};

enum class RecordEnd {
  Complete,   // all 19 reads done
  EndMarker,  // a question line was "EndOfQuestion"; the rest was not read
};

// Reads the next record into record, which is cleared first. A question
// line equal to "EndOfQuestion" (same case, no spaces) stops it at once.
// A read with nothing left goes to the console's failure handler and does
// not return; record then shows how far reading got.
RecordEnd ReadRawRecord(InputFile& file, RawRecord& record);

enum class BankEnd {
  EndOfFile,      // the file ended before a record
  EndMarker,      // "EndOfQuestion" stood in a question line
  QuestionLimit,  // 100 records were read; the rest of the file is not read
};

struct BankScan {
  std::vector<RawRecord> Records;  // the complete records; question 1 first
  RawRecord Current;  // the last record begun: after the marker or a failing read, how far it got
  BankEnd End = BankEnd::EndOfFile;
};

// Reads records while fewer than 100 are complete and the file has not
// ended. The end is tested only before a record, so a file that ends inside
// one makes the next read fail (failure handler, no return).
void ScanBank(InputFile& file, BankScan& scan);

}  // namespace exam
