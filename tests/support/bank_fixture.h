// Bank files for tests and benchmarks, built question by question: the
// texts and fields exactly as the file holds them, so a test can also write
// what the station must reject.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace exam::fixtures {

// One question as a bank file holds it: texts in CP866, fields as written.
// Index 0 of every array is unused, as in the station's own records.
struct FixtureQuestion {
  std::array<std::string, 4> line;     // question lines 1..3
  std::array<std::string, 11> answer;  // answer lines 1..10, two per answer
  std::array<std::string, 6> value;    // value fields 1..5
  std::string weight;
};

// The bytes of a bank: every line ended with lineEnd; the five values and
// the weight on one line separated by commas, or each on its own line.
std::string BankBytes(const std::vector<FixtureQuestion>& questions,
                      const std::string& lineEnd = "\r\n", bool fieldsOnOwnLines = false);

// The field for a value as the station encodes it (exam::EncodeValue): 1 is
// "60", 0 is "40". Throws std::invalid_argument for a value no field holds.
std::string ValueField(float value);

}  // namespace exam::fixtures
