// Arbitrary bytes read as a text file, by whole lines and by fields in an
// order the input chooses, until the file ends or a read fails.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text_file.h"
#include "console/program_end.h"
#include "console/scripted_backend.h"
#include "console/text_console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t order = data[0];
  exam::ScriptedBackend backend;
  exam::TextConsole console(backend);
  console.SetFailureHandler([](exam::TextConsole& c) { c.EndRun(); });
  auto file = exam::InputFile::FromBytes(
      console, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  try {
    std::size_t lastOffset = file->Offset();
    for (int i = 0;; ++i) {
      std::string text = (order >> (i % 8)) & 1 ? file->ReadField() : file->ReadWholeLine();
      // Every read that returns consumes input, so reading always ends.
      if (file->Offset() <= lastOffset && !file->AtEndOfFile()) __builtin_trap();
      if (text.find('\x1a') != std::string::npos) __builtin_trap();
      lastOffset = file->Offset();
    }
  } catch (const exam::ProgramEnd&) {
  }
  return 0;
}
