/*
 * Reads bytes held in memory through the console's own file code, so that the results are the
 * station's reading of them. A FileConsole supplies a TextConsole on an inert device, with a
 * failure handler that throws ReadFailed; the bank reader turns that exception into a flag.
 */
#include "admin/station_read.h"

#include <stdexcept>

#include "console/console_backend.h"
#include "console/text_console.h"
#include "console/text_file.h"

namespace exam::admin {
namespace {

// A device with no screen and no keyboard: files are all this console is
// used for.
class NoDevice : public ConsoleBackend {
 public:
  void Present(const ScreenModel&) override {}
  std::vector<Key> ReadKeys(std::optional<double>) override {
    throw std::logic_error("examctl read a key from a console without a keyboard");
  }
  void Bell() override {}
  WallTime Now() override { return {}; }
  double SteadySeconds() override { return 0; }
};

struct ReadFailed {};

// A console whose failures come back as ReadFailed.
struct FileConsole {
  // Declared before console, which is built on it and must be destroyed first.
  NoDevice device;
  TextConsole console{device};
  FileConsole() {
    console.SetFailureHandler([](TextConsole&) { throw ReadFailed{}; });
  }
};

}  // namespace

StationBankReading ReadBankAsStation(std::string bytes) {
  FileConsole c;
  auto file = InputFile::FromBytes(c.console, std::move(bytes));
  StationBankReading reading;
  try {
    ScanBank(*file, reading.scan);
  } catch (const ReadFailed&) {
    reading.readFailed = true;
  }
  // Taken after the catch, so that after a failure it tells where reading stopped; what ScanBank
  // had put in scan by then is kept.
  reading.stopOffset = file->Offset();
  reading.atEnd = file->AtEndOfFile();
  return reading;
}

std::vector<StationLine> ReadLinesAsStation(std::string bytes) {
  FileConsole c;
  auto file = InputFile::FromBytes(c.console, std::move(bytes));
  std::vector<StationLine> lines;
  while (!file->AtEndOfFile()) {
    // Taken before the read moves on, so that it is the line's start.
    const std::size_t offset = file->Offset();
    lines.push_back(StationLine{file->ReadWholeLine(), offset});
  }
  return lines;
}

}  // namespace exam::admin
