#include "admin/core/group_key.h"

#include "admin/core/text_case.h"

namespace exam::admin {

std::string GroupKey(std::string_view group) { return UpperCaseLetters(group); }

std::string GroupSpellings::MostUsed() const {
  const std::pair<const std::string, int>* best = nullptr;
  for (const auto& spelling : counts_) {
    if (best == nullptr || spelling.second > best->second) best = &spelling;
  }
  return best != nullptr ? best->first : std::string();
}

}  // namespace exam::admin
