// UTF-8 texts measured and put together, for every output examctl writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

// Characters, not bytes: every byte but the UTF-8 continuation bytes
// (10xxxxxx). On a terminal each is a column: the texts examctl lines up
// come from CP866 or from its own catalogue. Inline: the results table
// counts every cell of a file of any size.
inline std::size_t Utf8Characters(std::string_view utf8) {
  // Eight bytes at a time: those with the high bit set and the next one
  // clear. The last few are gathered into one more word, the rest of it
  // zeros.
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const auto continuations = [](std::uint64_t word) {
    return static_cast<std::size_t>((((word & ~(word << 1) & kHigh) >> 7) * kOnes) >> 56);
  };
  std::size_t n = utf8.size();
  const char* p = utf8.data();
  const std::size_t whole = utf8.size() / 8 * 8;
  for (std::size_t at = 0; at < whole; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p + at, sizeof word);
    n -= continuations(word);
  }
  const std::size_t rest = utf8.size() - whole;
  std::uint64_t word = 0;
  std::size_t at = whole;
  if ((rest & 4) != 0) {
    std::uint32_t four = 0;
    std::memcpy(&four, p + at, sizeof four);
    word = four;
    at += 4;
  }
  if ((rest & 2) != 0) {
    std::uint16_t two = 0;
    std::memcpy(&two, p + at, sizeof two);
    word |= static_cast<std::uint64_t>(two) << 32;
    at += 2;
  }
  if ((rest & 1) != 0) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[at])) << 48;
  return n - continuations(word);
}

// The texts one after another with between them: "a, b, c"; no
// separator goes in before the first text that is not empty.
std::string Joined(const std::vector<std::string>& texts, std::string_view between = ", ");

}  // namespace exam::admin
