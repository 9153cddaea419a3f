/*
 * Splits a text into words at spaces and sets them in lines in two ways. Both fill the lines
 * greedily first; WrapBalanced then takes that number of lines as fixed and searches by dynamic
 * programming for the most even breaks. The words are views into the caller's text, copied only
 * when a line is built.
 */
#include "admin/banks/text_wrap.h"

#include <algorithm>

namespace exam::admin {
namespace {

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    pos = end;
  }
  return words;
}

std::vector<std::string> Fill(const std::vector<std::string_view>& words, std::size_t width) {
  std::vector<std::string> lines;
  for (const auto word : words) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ';
      lines.back() += word;
    } else {
      lines.emplace_back(word);
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> WrapGreedy(std::string_view text, std::size_t width) {
  return Fill(Words(text), width);
}

std::vector<std::string> WrapBalanced(std::string_view text, std::size_t width) {
  const auto words = Words(text);
  std::vector<std::string> greedy = Fill(words, width);
  const std::size_t lines = greedy.size();
  // A word wider than width fits no line in the table below, so no layout would reach the end of
  // the text; the greedy lines go back as they are.
  for (const auto word : words) {
    if (word.size() > width) return greedy;
  }
  if (lines <= 1 || lines > kMostBalancedLines) return greedy;
  // The same number of lines with the least sum of squared gaps at their
  // ends: no line much shorter than the others.
  const std::size_t n = words.size();
  constexpr long long kNone = -1;
  // cost[l][i]: words i.. on exactly l lines; next[l][i]: where the first
  // of those lines ends.
  std::vector<std::vector<long long>> cost(lines + 1, std::vector<long long>(n + 1, kNone));
  std::vector<std::vector<std::size_t>> next(lines + 1, std::vector<std::size_t>(n + 1, 0));
  // The base case: no words left on no lines. Each entry builds on one with a line fewer, so l has
  // to be the outermost loop.
  cost[0][n] = 0;
  for (std::size_t l = 1; l <= lines; ++l) {
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t length = 0;
      for (std::size_t j = i + 1; j <= n; ++j) {
        length += words[j - 1].size() + (j - 1 > i ? 1 : 0);
        if (length > width) break;
        if (cost[l - 1][j] == kNone) continue;
        const long long gap = static_cast<long long>(width - length);
        const long long total = gap * gap + cost[l - 1][j];
        // Words of 4, 4 and 2 characters at width 9: greedy lines are 9 and 2 long and cost 0 +
        // 49, while a break after the first word gives 4 and 7 and costs 25 + 4 = 29. On equal
        // totals the earlier break stays.
        if (cost[l][i] == kNone || total < cost[l][i]) {
          cost[l][i] = total;
          next[l][i] = j;
        }
      }
    }
  }
  std::vector<std::string> out;
  std::size_t i = 0;
  for (std::size_t l = lines; l > 0; --l) {
    const std::size_t j = next[l][i];
    std::string line;
    for (std::size_t k = i; k < j; ++k) {
      if (k > i) line += ' ';
      line += words[k];
    }
    out.push_back(std::move(line));
    i = j;
  }
  return out;
}

}  // namespace exam::admin
