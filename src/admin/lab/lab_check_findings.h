// What every part of `lab check` shares: the lab as one descriptor, the
// findings it adds to, the lab's group, and the words of a finding with
// the command that mends it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/lab/lab_files.h"

namespace exam::admin {

inline constexpr mode_t kGroupRead = 4;
inline constexpr mode_t kGroupWrite = 2;
inline constexpr mode_t kGroupSearch = 1;

struct LabCheckContext {
  LabCheckContext(const LabDir& lab, Diagnostics& findings);

  // dir/name as findings name it.
  std::string File(std::string_view name) const { return lab.Shown(name).string(); }
  // The entry, or nothing when the directory cannot be searched: then the
  // directory's finding says why.
  std::optional<LabEntry> Entry(std::string_view name) const;

  const LabDir& lab;
  Diagnostics& findings;
  gid_t group;            // the lab's, the kiosk accounts'
  std::string groupName;  // its name, for findings and fixes
  std::string dir;        // the lab as findings name it
};

// A finding's text with the command that mends it.
std::string WithFix(const std::string& what, const std::string& fix);

// The rights the lab's group has on a file, as three bits (read, write,
// search): the group's when it is the file's group, everyone's otherwise.
mode_t GroupRights(const struct stat& st, gid_t group);

// Whether a member of the group, not root nor the user checking, owns it.
bool OwnedByMember(const struct stat& st, gid_t group);

// The fix for a link where a station's file belongs: remove the link, then
// make the file anew with remake. No command that follows the link.
std::string RemakeFix(const std::string& file, const std::string& remake);

}  // namespace exam::admin
