/*
 * Fetches the bytes of a bank from a file or standard input, and runs the station's reading code
 * over bytes held in memory. Both reading functions wrap their bytes in an InputFile that reports
 * failures to a ReadFailures. A failing read thus becomes a C++ exception, which ReadBankAsStation
 * turns into a flag.
 */
#include "admin/banks/station_read.h"

#include <cerrno>
#include <iostream>

#include "admin/core/atomic_file.h"
#include "admin/core/standard_streams.h"
#include "admin/core/translation.h"
#include "base/failure_sink.h"
#include "base/file_bytes.h"
#include "base/text_file.h"
#include "records/bank_format.h"

namespace exam::admin {
namespace {

struct ReadFailed {};

// Failures of the station's reader come back here as ReadFailed.
class ReadFailures : public FailureSink {
 public:
  // Fail may not return, so throwing is the way out of the reader and back to the catch in
  // ReadBankAsStation.
  [[noreturn]] void Fail(std::string_view) override { throw ReadFailed{}; }
};

// Standard input up to one byte past the largest bank: 0, EFBIG or EIO.
int ReadStandardInput(std::string& bytes) {
  char chunk[65536];
  // The last chunk is usually short: read then reports failure though gcount still has bytes, so
  // both are tested. For 70000 bytes the reads give 65536, 4464 and then 0, which ends the loop.
  while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
    if (bytes.size() > kLargestBankFile) return EFBIG;
  }
  return std::cin.bad() ? EIO : 0;
}

}  // namespace

std::optional<std::string> ReadBankFile(const std::string& path, std::string& error) {
  std::string bytes;
  const bool standard = path == kStandardStreamName;
  const int failure =
      standard ? ReadStandardInput(bytes) : ReadFileBytes(path, bytes, kLargestBankFile);
  if (failure == 0) return bytes;
  if (failure == EFBIG) {
    error = Fill(Tr("{1}: more than {2} bytes, larger than any bank the station can read; not "
                    "read"),
                 {InputName(path), std::to_string(kLargestBankFile)});
  } else if (standard) {
    error = Tr("<stdin>: cannot be read");
  } else {
    error = ReadFailureReason(path, failure);
  }
  return std::nullopt;
}

StationBankReading ReadBankAsStation(std::string bytes) {
  ReadFailures failures;
  auto file = InputFile::FromBytes(failures, std::move(bytes));
  StationBankReading reading;
  try {
    ScanBank(*file, reading.scan);
  } catch (const ReadFailed&) {
    reading.readFailed = true;
  }
  // Taken after the catch, so that both are set for a failed read too.
  reading.stopOffset = file->Offset();
  reading.atEnd = file->AtEndOfFile();
  return reading;
}

std::vector<StationLine> ReadLinesAsStation(std::string bytes) {
  ReadFailures failures;
  auto file = InputFile::FromBytes(failures, std::move(bytes));
  std::vector<StationLine> lines;
  while (!file->AtEndOfFile()) {
    const std::size_t offset = file->Offset();
    lines.push_back(StationLine{file->ReadWholeLine(), offset});
  }
  return lines;
}

}  // namespace exam::admin
