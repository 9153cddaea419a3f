// Reading records back, apart from writing them: the station only writes
// them and so links none of the number parsing.
#include <charconv>
#include <cstdint>
#include <limits>

#include "base/cp866.h"
#include "records/result_record.h"

namespace exam {
namespace {

// Offsets (from 0) of the columns where fields start.
constexpr std::size_t kGroupAt = kGroupColumn - 1;
// The messages below name the same places as columns counted from 1: the mark is in column 33
// (offset 32), the test in 40, the date in 50.
constexpr std::size_t kMarkAt = kMarkColumn - 1;
constexpr std::size_t kTestAt = kTestColumn - 1;
constexpr std::size_t kDateAt = kDateColumn - 1;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kLongestGroup = 8;

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// An empty text counts as all spaces, which lets a gap of no width pass.
bool AllSpaces(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// Decimal digits only, no sign, and no more than an int holds; -1 for
// anything else.
int Digits(std::string_view text) {
  if (text.empty()) return -1;
  if (text.size() <= 9) {
    // Nine digits always fit: no check for each one.
    int value = 0;
    for (const char c : text) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
      if (digit > 9) return -1;
      value = value * 10 + static_cast<int>(digit);
    }
    return value;
  }
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return -1;
  }
  return static_cast<int>(value);
}

// A mark as the station writes it, digits with a fraction or without;
// false for any other number, which from_chars then reads. Seven digits
// n and k of them after the point are n / 10^k exactly, both exact in a
// float, and a float division rounds as from_chars does.
bool ShortDecimal(std::string_view text, float& value) {
  std::uint32_t digits = 0;
  std::size_t count = 0, point = std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && point == std::string_view::npos && i > 0 && i + 1 < text.size()) {
      point = i;
      continue;
    }
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
    if (digit > 9 || ++count > 7) return false;
    digits = digits * 10 + digit;
  }
  if (count == 0) return false;
  constexpr float kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  const std::size_t fraction = point == std::string_view::npos ? 0 : text.size() - point - 1;
  value = static_cast<float>(digits) / kPowers[fraction];
  return true;
}

// The beginning of a record: surname, group and mark; the texts point
// into the line.
struct Head {
  std::string_view surname, group;
  float mark = 0;
  std::size_t markEnd = 0;  // offset just after the mark's space
};

// The end of a record from column 40: test and date.
struct Tail {
  int test = 0;
  int year = 0, month = 0, day = 0;
};

std::variant<Head, RecordError> ParseHead(std::string_view line) {
  if (line.size() <= kMarkAt) return RecordError{RecordFault::TooShort};
  if (line[kGroupAt - 1] != ' ') return RecordError{RecordFault::SurnamePastColumn};
  if (!AllSpaces(line.substr(kGroupAt + kLongestGroup, kMarkAt - kGroupAt - kLongestGroup))) {
    return RecordError{RecordFault::GroupPastColumn};
  }
  Head head;
  head.surname = WithoutTrailingSpaces(line.substr(0, kGroupAt));
  head.group = WithoutTrailingSpaces(line.substr(kGroupAt, kMarkAt - kGroupAt));
  // The mark: a space or a minus sign, the number, one space.
  const char sign = line[kMarkAt];
  const std::size_t start = kMarkAt + 1;
  const std::size_t space = line.find(' ', start);
  if ((sign != ' ' && sign != '-') || space == std::string_view::npos || space == start) {
    return RecordError{RecordFault::NoMark};
  }
  const std::string_view number = line.substr(start, space - start);
  float value = 0;
  if (!ShortDecimal(number, value)) {
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || number[0] == '-' ||
        number[0] == '+') {
      return RecordError{RecordFault::MarkNotANumber, Cp866ToUtf8(number)};
    }
  }
  head.mark = sign == '-' ? -value : value;
  head.markEnd = space + 1;
  return head;
}

std::variant<Tail, RecordError> ParseTail(std::string_view line) {
  static const std::string prefix = Cp("(К/р N");
  std::string_view rest = line.substr(kTestAt);
  if (!rest.starts_with(prefix)) return RecordError{RecordFault::NoTestMarker};
  rest.remove_prefix(prefix.size());
  const std::size_t close = rest.find(')');
  if (close == std::string_view::npos || close == 0 || rest[0] != ' ') {
    return RecordError{RecordFault::TestNotWritten};
  }
  Tail tail;
  tail.test = Digits(rest.substr(1, close - 1));
  if (tail.test < 1) return RecordError{RecordFault::TestNotANumber};
  const std::size_t afterTest = kTestAt + prefix.size() + close + 1;
  if (afterTest > kDateAt || !AllSpaces(line.substr(afterTest, kDateAt - afterTest))) {
    return RecordError{RecordFault::DateNotInColumn};
  }
  // A line may end before the date's column.
  const std::string_view date = line.size() > kDateAt ? line.substr(kDateAt) : std::string_view{};
  if (date.size() != kDateLength || date[2] != '-' || date[5] != '-') {
    return RecordError{RecordFault::DateNotWritten};
  }
  tail.month = Digits(date.substr(0, 2));
  tail.day = Digits(date.substr(3, 2));
  tail.year = Digits(date.substr(6, 4));
  if (tail.year < 0 || tail.month < 1 || tail.month > 12 || tail.day < 1 || tail.day > 31) {
    return RecordError{RecordFault::DateNotWritten};
  }
  return tail;
}

RecordFields Combine(const Head& head, const Tail& tail, std::size_t lines) {
  return RecordFields{head.surname, head.group, head.mark, tail.test,
                      tail.year,    tail.month, tail.day,  lines};
}

}  // namespace

std::variant<RecordFields, RecordError> ParseResultRecordFields(
    std::span<const std::string_view> lines) {
  if (!lines.empty() && lines[0].size() > kLongestResultLine) {
    return RecordError{RecordFault::LineTooLong};
  }
  if (lines.empty() || AllSpaces(lines[0])) return RecordError{RecordFault::Blank};
  const std::string_view text = lines[0];
  auto head = ParseHead(text);
  if (auto* error = std::get_if<RecordError>(&head)) return std::move(*error);
  const Head& h = std::get<Head>(head);
  if (h.markEnd <= kTestAt) {
    // One line: up to column 39 nothing but spaces after the mark.
    if (text.size() <= kTestAt || !AllSpaces(text.substr(h.markEnd, kTestAt - h.markEnd))) {
      return RecordError{RecordFault::NothingAfterMark};
    }
    auto tail = ParseTail(text);
    if (auto* error = std::get_if<RecordError>(&tail)) return std::move(*error);
    return Combine(h, std::get<Tail>(tail), 1);
  }
  // A long mark: the line ends after it, and the record goes on on the
  // next line from column 40.
  if (text.size() != h.markEnd) {
    return RecordError{RecordFault::TextAfterLongMark};
  }
  if (lines.size() > 1) {
    const std::string_view next = lines[1];
    if (next.size() > kTestAt && AllSpaces(next.substr(0, kTestAt))) {
      const auto tail = ParseTail(next);
      if (const auto* t = std::get_if<Tail>(&tail)) return Combine(h, *t, 2);
    }
  }
  return RecordError{RecordFault::LongMarkNotContinued};
}

std::variant<ParsedRecord, RecordError> ParseResultRecord(std::span<const std::string_view> lines) {
  auto parsed = ParseResultRecordFields(lines);
  if (auto* error = std::get_if<RecordError>(&parsed)) return std::move(*error);
  const RecordFields& f = std::get<RecordFields>(parsed);
  return ParsedRecord{ResultRecord{std::string(f.surname), std::string(f.group), f.mark, f.test,
                                   f.year, f.month, f.day},
                      f.lines};
}

}  // namespace exam
