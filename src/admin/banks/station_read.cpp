#include "admin/banks/station_read.h"

#include "base/failure_sink.h"
#include "base/text_file.h"

namespace exam::admin {
namespace {

struct ReadFailed {};

// Failures of the station's reader come back here as ReadFailed.
class ReadFailures : public FailureSink {
 public:
  [[noreturn]] void Fail(std::string_view) override { throw ReadFailed{}; }
};

}  // namespace

StationBankReading ReadBankAsStation(std::string bytes) {
  ReadFailures failures;
  auto file = InputFile::FromBytes(failures, std::move(bytes));
  StationBankReading reading;
  try {
    ScanBank(*file, reading.scan);
  } catch (const ReadFailed&) {
    reading.readFailed = true;
  }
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
