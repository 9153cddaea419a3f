// The names typed at the stations that come near a name asked for and not
// found: "Белова" finds "БЕЛВА", "Дёмин" finds "ДЕМИН", and with a group a
// surname of another group; as results check finds the student a record
// was likely meant for.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exam::admin {

class NameSuggestions {
 public:
  NameSuggestions(std::string_view surname, const std::optional<std::string>& group);
  // A surname and group as typed at a station.
  void Look(std::string_view surname, std::string_view group);
  // The nearest of those looked at ("БЕЛВА ИС-21", control characters
  // shown), each folded name once, in the order of their bytes; none
  // when none is near enough to be the name mistyped.
  std::vector<std::string> Nearest() const;

 private:
  std::string surnameKey_;
  std::optional<std::string> groupKey_;
  std::set<std::pair<std::string, std::string>> typed_;  // surname, group
};

}  // namespace exam::admin
