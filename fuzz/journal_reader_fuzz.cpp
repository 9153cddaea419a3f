// Arbitrary bytes as a line of the answer journal: examctl's fast reader
// gives what ParseJournalLine gives, the same entry or the same reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "admin/journal/journal_reader.h"
#include "records/answer_journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static exam::admin::JournalLineReader reader;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  exam::JournalError error;
  const auto expected = exam::ParseJournalLine(line, error);
  exam::JournalEntry entry;
  exam::JournalError reason;
  const bool read = reader.Read(line, entry, reason);
  if (read != expected.has_value()) __builtin_trap();
  if (!read) {
    if (reason != error) __builtin_trap();
    return 0;
  }
  if (exam::FormatJournalLine(entry) != exam::FormatJournalLine(*expected)) __builtin_trap();
  return 0;
}
