#include "admin/results/name_suggestions.h"

#include <limits>
#include <map>

#include "admin/core/group_key.h"
#include "admin/core/name_folding.h"
#include "admin/core/visible_text.h"

namespace exam::admin {
namespace {

constexpr std::size_t kFar = std::numeric_limits<std::size_t>::max();

// How far a folded key is from the one asked for: 0 the same, kFar when
// too far to be it mistyped.
std::size_t Distance(const std::string& key, const std::string& asked) {
  if (key == asked) return 0;
  return NearlyTheSameName(key, asked) ? FoldedDistance(key, asked) : kFar;
}

}  // namespace

NameSuggestions::NameSuggestions(std::string_view surname, const std::optional<std::string>& group)
    : surnameKey_(FoldedName(surname)) {
  if (group) groupKey_ = GroupKey(*group);
}

void NameSuggestions::Look(std::string_view surname, std::string_view group) {
  // Names are folded at the end, once each: a journal repeats them.
  typed_.emplace(surname, group);
}

std::vector<std::string> NameSuggestions::Nearest() const {
  std::map<std::pair<std::string, std::string>, std::string> shown;  // by folded name and group
  std::size_t best = kFar;
  for (const auto& [surname, group] : typed_) {
    const std::string surnameKey = FoldedName(surname), groupKey = GroupKey(group);
    std::size_t distance = Distance(surnameKey, surnameKey_);
    if (distance == kFar) continue;
    if (groupKey_) {
      // A surname typed right in a group typed wrong counts too, after
      // the near ones of the group asked for.
      const std::size_t groupDistance = Distance(groupKey, *groupKey_);
      if (groupDistance == kFar && distance > 0) continue;
      distance += groupDistance == kFar ? 3 : groupDistance;
    }
    // Distance 0: a spelling the folding finds and the typed match did
    // not (Ё for Е, a Latin letter among Cyrillic ones).
    if (distance < best) {
      best = distance;
      shown.clear();
    }
    if (distance == best) {
      shown.try_emplace({surnameKey, groupKey}, VisibleText(surname) + " " + VisibleText(group));
    }
  }
  std::vector<std::string> names;
  for (const auto& [key, name] : shown) names.push_back(name);
  return names;
}

}  // namespace exam::admin
