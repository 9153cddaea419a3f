// Arbitrary bytes as a line of the answer journal: every input is refused
// with a reason or read as an entry whose own line reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/answer_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  exam::JournalError error;
  const auto entry = exam::ParseJournalLine(line, error);
  if (!entry) {
    if (error.fault == exam::JournalFault::None) __builtin_trap();
    return 0;
  }
  const std::string again = exam::FormatJournalLine(*entry);
  if (again.find('\n') != again.size() - 1) __builtin_trap();
  const auto back = exam::ParseJournalLine(again, error);
  if (!back || exam::FormatJournalLine(*back) != again) __builtin_trap();
  return 0;
}
