// What examctl needs of a bank to read the journal's answers: each
// question's text, its answers' texts and what each answer scores.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exam::admin {

struct QuestionKey {
  std::string text;                    // UTF-8, the question's lines joined
  std::array<std::string, 6> answers;  // 1 to 5, UTF-8, both lines joined; "" for none
  std::array<double, 6> scores{};      // value x weight, as the station adds it
  double best = 0;                     // the highest of the five scores
};

struct BankKey {
  std::string sha256;
  std::vector<QuestionKey> questions;  // question n at index n - 1
  const QuestionKey* Question(int number) const;
};

// The bank read as the station reads it, or nothing with the reason.
std::optional<BankKey> ReadBankKey(const std::filesystem::path& path, std::string& error);

// The first characters of a text, with "..." when it was longer.
std::string Shortened(const std::string& utf8, std::size_t characters);

}  // namespace exam::admin
