// The encoding of answer values and question weights in bank files: a value
// v is stored as the byte v * ValueDivisor + ValueOffset, written as two
// upper-case hexadecimal digits (1 is "60", 0 is "40", -0.5 is "30").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exam {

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
