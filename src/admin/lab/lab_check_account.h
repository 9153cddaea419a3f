// `lab check --account`: the kiosk account as a login meets it (its lines
// in /etc/passwd and /etc/shadow, its group, home and shell), then the lab
// tried as that account in a child process (account_probe).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "admin/lab/account_probe.h"
#include "admin/lab/lab_check_findings.h"

namespace exam::admin {

struct AccountCheckSources {
  std::filesystem::path shadowFile = "/etc/shadow";  // where its password line is
  std::chrono::milliseconds probeDeadline = kProbeDeadline;
};

// Adds what would keep the account from logging in or its station from
// working in the lab: an error for each, with its fix.
void CheckKioskAccount(const LabCheckContext& lab, const std::string& name,
                       const AccountCheckSources& sources);

}  // namespace exam::admin
