/*
 * Puts together a bank's bytes from questions given as ready text, and encodes single values for
 * their fields.
 */
#include "support/bank_fixture.h"

#include <stdexcept>

#include "records/bank_format.h"

namespace exam::fixtures {

std::string BankBytes(const std::vector<FixtureQuestion>& questions, const std::string& lineEnd,
                      bool fieldsOnOwnLines) {
  std::string out;
  for (const auto& q : questions) {
    for (int l = 1; l <= 3; ++l) out += q.line[l] + lineEnd;
    for (int l = 1; l <= 10; ++l) out += q.answer[l] + lineEnd;
    // The fifth value is followed by the separator too, so on one line the weight comes after a
    // comma: 60,40,40,40,40,weight.
    for (int k = 1; k <= 5; ++k) out += q.value[k] + (fieldsOnOwnLines ? lineEnd : ",");
    out += q.weight + lineEnd;
  }
  return out;
}

std::string ValueField(float value) {
  const auto field = EncodeValue(value);
  if (!field) throw std::invalid_argument("no bank field holds the value " + std::to_string(value));
  return *field;
}

}  // namespace exam::fixtures
