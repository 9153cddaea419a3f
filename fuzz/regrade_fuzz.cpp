// Arbitrary bytes as a results file and an answer journal (split at the
// first NUL): regrading never fails, keeps every byte of a file whose
// marks stay, and gives no mark above 5.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "admin/journal/journal_reader.h"
#include "admin/results/regrade.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  const std::string_view results = bytes.substr(0, split);
  const std::string_view journal =
      split == std::string_view::npos ? std::string_view{} : bytes.substr(split + 1);

  std::vector<exam::JournalEntry> entries;
  for (const auto& line : exam::admin::ReadJournal(journal).entries) entries.push_back(line.entry);
  // Ten questions, answer k of question q worth (k + q) % 4 - 1, weights 1.5.
  exam::admin::RegradeKey key;
  for (int q = 1; q <= 10; ++q) {
    std::array<float, 6> values{};
    for (int k = 1; k <= 5; ++k) values[k] = static_cast<float>((k + q) % 4 - 1);
    key.values.push_back(values);
    key.weights.push_back(1.5f);
  }
  exam::admin::ResultsRegrader regrader(entries, key);
  const exam::admin::Regrading out = regrader.Regrade(results);
  if (out.changed.empty() && out.bytes != results) __builtin_trap();
  for (const auto& change : out.changed) {
    if (!(change.after <= 5) || change.after == change.before) __builtin_trap();
  }
  return 0;
}
