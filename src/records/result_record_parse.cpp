// Reading records back, apart from writing them: the station only writes
// them and so links none of the number parsing.
#include <charconv>
#include <limits>
#include <optional>

#include "base/cp866.h"
#include "records/result_record.h"

namespace exam {
namespace {

// Offsets (from 0) of the columns where fields start.
constexpr std::size_t kGroupAt = kGroupColumn - 1;
constexpr std::size_t kMarkAt = kMarkColumn - 1;
constexpr std::size_t kTestAt = kTestColumn - 1;
constexpr std::size_t kDateAt = kDateColumn - 1;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kLongestGroup = 8;

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

bool AllSpaces(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::optional<int> Digits(std::string_view text) {
  // Decimal digits only, no sign, and no more than an int holds.
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  return static_cast<int>(value);
}

// The beginning of a record: surname, group and mark.
struct Head {
  std::string surname, group;
  float mark = 0;
  std::size_t markEnd = 0;  // offset just after the mark's space
};

// The end of a record from column 40: test and date.
struct Tail {
  int test = 0;
  int year = 0, month = 0, day = 0;
};

std::variant<Head, std::string> ParseHead(std::string_view line) {
  if (line.size() <= kMarkAt) return std::string("too short for a record");
  if (line[kGroupAt - 1] != ' ') return std::string("the surname runs past column 20");
  if (!AllSpaces(line.substr(kGroupAt + kLongestGroup, kMarkAt - kGroupAt - kLongestGroup))) {
    return std::string("the study group runs past column 29");
  }
  Head head;
  head.surname = std::string(WithoutTrailingSpaces(line.substr(0, kGroupAt)));
  head.group = std::string(WithoutTrailingSpaces(line.substr(kGroupAt, kMarkAt - kGroupAt)));
  // The mark: a space or a minus sign, the number, one space.
  const char sign = line[kMarkAt];
  const std::size_t start = kMarkAt + 1;
  const std::size_t space = line.find(' ', start);
  if ((sign != ' ' && sign != '-') || space == std::string_view::npos || space == start) {
    return std::string("no mark in column 33");
  }
  const std::string_view number = line.substr(start, space - start);
  float value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || number[0] == '-' ||
      number[0] == '+') {
    return "the mark \"" + Cp866ToUtf8(number) + "\" is not a number";
  }
  head.mark = sign == '-' ? -value : value;
  head.markEnd = space + 1;
  return head;
}

std::variant<Tail, std::string> ParseTail(std::string_view line) {
  static const std::string prefix = Cp("(К/р N");
  std::string_view rest = line.substr(kTestAt);
  if (!rest.starts_with(prefix)) return "no \"(К/р N\" in column 40";
  rest.remove_prefix(prefix.size());
  const std::size_t close = rest.find(')');
  if (close == std::string_view::npos || close == 0 || rest[0] != ' ') {
    return std::string("the test number is not written as \"(К/р N 3)\"");
  }
  Tail tail;
  const auto test = Digits(rest.substr(1, close - 1));
  if (!test || *test < 1) return std::string("the test number is not a number from 1 up");
  tail.test = *test;
  const std::size_t afterTest = kTestAt + prefix.size() + close + 1;
  if (afterTest > kDateAt || !AllSpaces(line.substr(afterTest, kDateAt - afterTest))) {
    return std::string("the date does not begin in column 50");
  }
  const std::string_view date = line.substr(kDateAt);
  if (date.size() != kDateLength || date[2] != '-' || date[5] != '-') {
    return std::string("the date is not written as mm-dd-yyyy");
  }
  const auto month = Digits(date.substr(0, 2));
  const auto day = Digits(date.substr(3, 2));
  const auto year = Digits(date.substr(6, 4));
  if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
    return std::string("the date is not written as mm-dd-yyyy");
  }
  tail.year = *year;
  tail.month = *month;
  tail.day = *day;
  return tail;
}

ParsedRecord Combine(Head head, const Tail& tail, std::size_t lines) {
  return ParsedRecord{ResultRecord{std::move(head.surname), std::move(head.group), head.mark,
                                   tail.test, tail.year, tail.month, tail.day},
                      lines};
}

}  // namespace

std::variant<ParsedRecord, RecordError> ParseResultRecord(std::span<const std::string_view> lines) {
  if (lines.empty() || AllSpaces(lines[0])) return RecordError{"a blank line"};
  const std::string_view text = lines[0];
  auto head = ParseHead(text);
  if (auto* reason = std::get_if<std::string>(&head)) return RecordError{std::move(*reason)};
  Head& h = std::get<Head>(head);
  if (h.markEnd <= kTestAt) {
    // One line: up to column 39 nothing but spaces after the mark.
    if (text.size() <= kTestAt || !AllSpaces(text.substr(h.markEnd, kTestAt - h.markEnd))) {
      return RecordError{"nothing readable after the mark"};
    }
    auto tail = ParseTail(text);
    if (auto* reason = std::get_if<std::string>(&tail)) return RecordError{std::move(*reason)};
    return Combine(std::move(h), std::get<Tail>(tail), 1);
  }
  // A long mark: the line ends after it, and the record goes on on the
  // next line from column 40.
  if (text.size() != h.markEnd) {
    return RecordError{"text after a mark that runs past column 39"};
  }
  if (lines.size() > 1) {
    const std::string_view next = lines[1];
    if (next.size() > kTestAt && AllSpaces(next.substr(0, kTestAt))) {
      const auto tail = ParseTail(next);
      if (const auto* t = std::get_if<Tail>(&tail)) return Combine(std::move(h), *t, 2);
    }
  }
  return RecordError{
      "the mark runs past column 39 and the next line does not go on with the test and the "
      "date"};
}

}  // namespace exam
