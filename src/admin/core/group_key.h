// Study groups as keys. One group gets typed as ИС-21, ис 21, ис21 and
// ИC-21 (a Latin C): it is counted once, under its folded name (the rules
// surnames are folded by), and shown as the class list spells it or else
// as most of its records do.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace exam::admin {

// What a group is counted and matched under: FoldedName's key (case, Ё,
// spaces, dashes and letters that look alike folded).
std::string GroupKey(std::string_view group);

// What groups are listed in the order of: the spelling shown with its
// letters in capitals, then the key. Keys' bytes would put ТБ-1 before
// ГР-2 (its Т folds to a Latin T); the spelling shown keeps the order a
// teacher reads.
std::string ListingKey(std::string_view shown, std::string_view key);

// GroupKey of spellings met one record after another, each spelling
// folded once: a results file repeats a few of them over all its records.
class GroupKeys {
 public:
  // Valid until the next call.
  const std::string& Of(std::string_view group);

 private:
  std::unordered_map<std::string, std::string> keys_;
};

// The spellings one group was recorded with.
class GroupSpellings {
 public:
  void Add(const std::string& spelling) { ++counts_[spelling]; }
  // The class list's spelling, shown whatever the records say; the first
  // one listed stays.
  void List(const std::string& spelling) {
    if (!listed_) listed_ = spelling;
  }
  // The listed spelling; else the one most records use, of two used as
  // often the one that sorts first (capitals before small letters). Empty
  // before any Add.
  std::string MostUsed() const;

 private:
  std::map<std::string, int> counts_;
  std::optional<std::string> listed_;
};

}  // namespace exam::admin
