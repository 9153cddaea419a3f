// Reading files with the station's own reader, off screen: a failing read
// comes back as a result instead of halting a program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/bank_reader.h"

namespace exam::admin {

struct StationBankReading {
  BankScan scan;
  bool readFailed = false;     // a read found nothing left (the station's read error)
  bool atEnd = false;          // nothing was left when reading stopped
  std::size_t stopOffset = 0;  // where reading stopped
};

// The bytes of a bank file ("-": standard input), or nothing with the
// reason in error. A file larger than any bank the station reads
// (kLargestBankFile) is refused by its size before it is read.
std::optional<std::string> ReadBankFile(const std::string& path, std::string& error);

// The bank as LoadQuestionBank reads it from these bytes.
StationBankReading ReadBankAsStation(std::string bytes);

// The lines of a text file as ReadWholeLine hands them out, until the end
// of the file (its last byte or its first Ctrl-Z), each with the offset
// where it began.
struct StationLine {
  std::string text;
  std::size_t offset = 0;
};
std::vector<StationLine> ReadLinesAsStation(std::string bytes);

}  // namespace exam::admin
