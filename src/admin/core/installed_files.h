// Where the files installed with examctl are: found from examctl's own
// place, so that an installation under any prefix finds its own.
#pragma once

#include <filesystem>

namespace exam::admin {

// <prefix>/share/exam-station/banks, for examctl in <prefix>/bin.
std::filesystem::path InstalledBanksDir();

// Where examctl's message catalogues are (<dir>/ru/LC_MESSAGES/examctl.mo):
// locale/ beside examctl in a build tree, else <prefix>/share/locale for
// examctl in <prefix>/bin, whatever the prefix was at configuration (the
// package installs under /usr what was configured for /usr/local).
std::filesystem::path MessageCatalogueDir();

// exam-station beside examctl, or /usr/bin/exam-station when there is none
// (examctl run from a build tree).
std::filesystem::path StationProgramPath();

}  // namespace exam::admin
