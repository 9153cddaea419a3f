#include "admin/sources/bank_source.h"

#include <algorithm>

namespace exam::admin {

void CountOtherType(SourceBank& bank, const std::string& type) {
  auto found = std::find_if(bank.otherTypes.begin(), bank.otherTypes.end(),
                            [&type](const auto& counted) { return counted.first == type; });
  if (found == bank.otherTypes.end()) {
    bank.otherTypes.emplace_back(type, 1);
  } else {
    ++found->second;
  }
}

int OtherTypeCount(const SourceBank& bank) {
  int count = 0;
  for (const auto& [type, n] : bank.otherTypes) count += n;
  return count;
}

}  // namespace exam::admin
