/*
 * Translates between group names and ids through the system's group database, with a string of
 * digits standing for the id itself in both directions.
 */
#include "admin/system_groups.h"

#include <grp.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace exam::admin {
namespace {

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<gid_t> GroupIdNamed(const std::string& name) {
  // Digits are taken as an id without a lookup, so no group of that id need exist.
  if (AllDigits(name)) {
    try {
      return static_cast<gid_t>(std::stoul(name));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  // A missing group is no error for getgrnam_r: it returns 0 and leaves found null, so both are
  // tested.
  if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return std::nullopt;
  }
  return found->gr_gid;
}

std::string GroupNameOf(gid_t id) {
  std::vector<char> buffer(16384);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::to_string(id);
  }
  // gr_name points into buffer, so it is copied into the returned string before buffer goes.
  return found->gr_name;
}

}  // namespace exam::admin
