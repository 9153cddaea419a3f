/*
 * Builds the context the checks share from a LabDir already open, and gives the permission answers
 * and fix texts they use.
 */
#include "admin/lab/lab_check_findings.h"

#include <unistd.h>

#include "admin/core/system_groups.h"
#include "admin/core/translation.h"

namespace exam::admin {

// Members are set in the order they are declared, so group must stay before groupName, which is
// looked up from it.
LabCheckContext::LabCheckContext(const LabDir& dir, Diagnostics& found)
    : lab(dir),
      findings(found),
      group(dir.Status().st_gid),
      groupName(GroupNameOf(group)),
      dir(dir.Path().lexically_normal().string()) {}

std::optional<LabEntry> LabCheckContext::Entry(std::string_view name) const {
  std::string ignored;
  return InspectLabEntry(lab, name, ignored);
}

std::string WithFix(const std::string& what, const std::string& fix) {
  return Fill(Tr("{1} (fix: {2})"), {what, fix});
}

// Mode 0640 gives 4 when the file has the lab's group and 0 when it has another.
mode_t GroupRights(const struct stat& st, gid_t group) {
  return st.st_gid == group ? (st.st_mode >> 3) & 7 : st.st_mode & 7;
}

bool OwnedByMember(const struct stat& st, gid_t group) {
  return st.st_uid != 0 && st.st_uid != geteuid() && UserInGroup(st.st_uid, group);
}

std::string RemakeFix(const std::string& file, const std::string& remake) {
  return Fill(Tr("rm {1}, then {2}"), {file, remake});
}

}  // namespace exam::admin
