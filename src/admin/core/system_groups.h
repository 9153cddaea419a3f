// Groups of the system's account database, by name or number.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace exam::admin {

// The group's id; a name of digits alone is taken as the id itself.
std::optional<gid_t> GroupIdNamed(const std::string& name);

// The group's name, or its number when it has none.
std::string GroupNameOf(gid_t group);

// The user's name, or its number when it has none.
std::string UserNameOf(uid_t user);

// Whether the user has the group as its own or is listed among its members.
bool UserInGroup(uid_t user, gid_t group);

}  // namespace exam::admin
