/*
 * Looks up users and groups with the reentrant getpw and getgr calls, which put their strings into
 * a buffer the caller supplies. A failed lookup is treated like a missing entry: names fall back
 * to the number, ids to nullopt and membership to false.
 */
#include "admin/core/system_groups.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace exam::admin {
namespace {

constexpr std::size_t kBufferSize = 16384;

// The result points into buffer, so the caller must keep buffer alive and unchanged while it reads
// pw_name.
std::optional<passwd> UserOf(uid_t id, std::vector<char>& buffer) {
  passwd entry{};
  passwd* found = nullptr;
  // An unknown id is no error to getpwuid_r: it returns 0 and leaves found null, hence both tests.
  if (getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  return entry;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<gid_t> GroupIdNamed(const std::string& name) {
  if (AllDigits(name)) {
    try {
      return static_cast<gid_t>(std::stoul(name));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  std::vector<char> buffer(kBufferSize);
  group entry{};
  group* found = nullptr;
  if (getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return std::nullopt;
  }
  return found->gr_gid;
}

std::string GroupNameOf(gid_t id) {
  std::vector<char> buffer(kBufferSize);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::to_string(id);
  }
  return found->gr_name;
}

std::string UserNameOf(uid_t id) {
  std::vector<char> buffer(kBufferSize);
  const auto user = UserOf(id, buffer);
  return user ? std::string(user->pw_name) : std::to_string(id);
}

bool UserInGroup(uid_t id, gid_t groupId) {
  std::vector<char> userBuffer(kBufferSize);
  const auto user = UserOf(id, userBuffer);
  if (!user) return false;
  // Tested on its own because a user's primary group often does not list that user in gr_mem.
  if (user->pw_gid == groupId) return true;
  // A second buffer, since user->pw_name still points into the first one.
  std::vector<char> buffer(kBufferSize);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(groupId, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return false;
  }
  for (char** member = found->gr_mem; *member != nullptr; ++member) {
    if (std::string_view(*member) == user->pw_name) return true;
  }
  return false;
}

}  // namespace exam::admin
