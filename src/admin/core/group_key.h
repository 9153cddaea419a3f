// Study groups as keys. The station capitalises Latin letters only, so one
// group may be recorded as ис-21, Ис-21 and ИС-21: it is counted once,
// under its folded name, and shown as most of its records spell it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace exam::admin {

// What a group is counted and matched under: Latin and Cyrillic letters in
// capitals.
std::string GroupKey(std::string_view group);

// The spellings one group was recorded with.
class GroupSpellings {
 public:
  void Add(const std::string& spelling) { ++counts_[spelling]; }
  // The spelling most records use; of two used as often, the one that
  // sorts first (capitals before small letters). Empty before any Add.
  std::string MostUsed() const;

 private:
  std::map<std::string, int> counts_;
};

}  // namespace exam::admin
