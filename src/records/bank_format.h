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

// The largest file read as a bank. A bank of 100 questions whose every line
// is as wide as the screen is under 160 KB; the station reads longer answer
// lines too (it keeps their first 67 characters), so the bound leaves them
// room. A larger file is no bank, and is refused by its size before it is
// read.
inline constexpr std::size_t kLargestBankFile = 1024 * 1024;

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
