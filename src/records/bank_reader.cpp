/*
 * Reads a bank file into raw records, in the fixed order of question lines, answer lines, value
 * fields and weight. ScanBank repeats ReadRawRecord until the record limit, the end of the file or
 * an end marker, and keeps the complete records. Offsets and the read count are noted in the
 * record as reading goes, so scan.Current shows how far an unfinished record got.
 */
#include "records/bank_reader.h"

namespace exam {
namespace {

// Each read notes where it began before it reads, so that a read that fails
// still shows its place.
std::string ReadLineAt(InputFile& file, RawRecord& record, std::size_t& offset) {
  offset = file.Offset();
  ++record.ReadsBegun;
  return file.ReadWholeLine();
}

std::string ReadFieldAt(InputFile& file, RawRecord& record, std::size_t& offset) {
  offset = file.Offset();
  ++record.ReadsBegun;
  return file.ReadField();
}

}  // namespace

RecordEnd ReadRawRecord(InputFile& file, RawRecord& record) {
  record = RawRecord{};
  for (int l = 1; l <= kQuestionLines; ++l) {
    record.QuestionLine[l] = ReadLineAt(file, record, record.QuestionLineOffset[l]);
    // Tested after each question line, so a marker in the second or third also ends the bank; the
    // lines before it stay in the record.
    if (record.QuestionLine[l] == kEndOfQuestion) {
      record.EndMarkerLine = l;
      return RecordEnd::EndMarker;
    }
  }
  for (int l = 1; l <= kAnswerLines; ++l) {
    record.AnswerLine[l] = ReadLineAt(file, record, record.AnswerLineOffset[l]);
  }
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    record.ValueField[k] = ReadFieldAt(file, record, record.ValueFieldOffset[k]);
  }
  record.WeightField = ReadFieldAt(file, record, record.WeightFieldOffset);
  record.EndOffset = file.Offset();
  return RecordEnd::Complete;
}

void ScanBank(InputFile& file, BankScan& scan) {
  scan = BankScan{};
  while (true) {
    // Tested before the end of the file, so a bank of exactly 100 records ends as QuestionLimit.
    if (static_cast<int>(scan.Records.size()) >= kMaxQuestions) {
      scan.End = BankEnd::QuestionLimit;
      return;
    }
    if (file.AtEndOfFile()) {
      scan.End = BankEnd::EndOfFile;
      return;
    }
    if (ReadRawRecord(file, scan.Current) == RecordEnd::EndMarker) {
      scan.End = BankEnd::EndMarker;
      return;
    }
    // A copy, so Current still holds the last record after the scan.
    scan.Records.push_back(scan.Current);
  }
}

}  // namespace exam
