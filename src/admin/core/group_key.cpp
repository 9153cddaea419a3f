/*
 * Makes the keys that groups are counted and sorted by, and picks the spelling to show.
 */
#include "admin/core/group_key.h"

#include "admin/core/name_folding.h"
#include "admin/core/text_case.h"

namespace exam::admin {

std::string GroupKey(std::string_view group) { return FoldedName(group); }

std::string ListingKey(std::string_view shown, std::string_view key) {
  std::string listing = UpperCaseLetters(shown);
  // NUL sorts before every other byte, so "ИС-2" stays ahead of "ИС-21" whatever their keys are.
  listing.push_back('\0');
  listing.append(key);
  return listing;
}

const std::string& GroupKeys::Of(std::string_view group) {
  // A file of ever new spellings starts the cache afresh rather than grow it.
  constexpr std::size_t kMostKept = 4096;
  const std::string spelling(group);
  if (const auto found = keys_.find(spelling); found != keys_.end()) return found->second;
  // Clearing destroys the strings that earlier calls returned references to.
  if (keys_.size() >= kMostKept) keys_.clear();
  return keys_.emplace(spelling, GroupKey(group)).first->second;
}

std::string GroupSpellings::MostUsed() const {
  if (listed_) return *listed_;
  const std::pair<const std::string, int>* best = nullptr;
  for (const auto& spelling : counts_) {
    // Only a higher count replaces best, so a tie keeps the earlier spelling in map order.
    if (best == nullptr || spelling.second > best->second) best = &spelling;
  }
  return best != nullptr ? best->first : std::string();
}

}  // namespace exam::admin
