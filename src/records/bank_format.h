// The encoding of answer values and question weights in bank files: a value
// v is stored as the byte v * ValueDivisor + ValueOffset, written as two
// upper-case hexadecimal digits (1 is "60", 0 is "40", -0.5 is "30").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/bank_reader.h"

namespace exam {

// The longest line a bank holds for the station: the screen's width (a
// question line of 78 characters or more stops the station when it is shown,
// an answer line is cut to 67; a value or weight is two digits).
inline constexpr std::size_t kLongestBankLine = 80;

// The largest bank the station can read: 100 records, each of its 13 lines
// and 6 fields at the longest line with CR LF, and the end line. A larger
// file is no bank, and is refused by its size before it is read.
inline constexpr std::size_t kLargestBankFile =
    static_cast<std::size_t>(kMaxQuestions) * kReadsPerRecord * (kLongestBankLine + 2) +
    kEndOfQuestion.size() + 2;
static_assert(kLargestBankFile < 1024 * 1024);

inline constexpr int ValueOffset = 64;
inline constexpr int ValueDivisor = 32;

// The byte a field stands for, by the loader's lenient digit rules.
int HexPairToByte(std::string_view field);

// (HexPairToByte(field) - ValueOffset) / ValueDivisor, in single precision.
float DecodeValue(std::string_view field);

// The two-digit field for a value, or nothing when the value is not a
// multiple of 1/ValueDivisor within the byte's range.
std::optional<std::string> EncodeValue(float value);

}  // namespace exam
