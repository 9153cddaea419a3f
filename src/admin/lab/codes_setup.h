// `examctl codes set`: the three codes of the console lock, asked for
// twice each and written to the station's settings file as hashes.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "admin/core/atomic_file.h"
#include "admin/lab/lab_files.h"
#include "admin/lab/secret_input.h"
#include "admin/lab/station_conf_access.h"
#include "records/menu_labels.h"
#include "records/station_settings.h"

namespace exam::admin {

// The first supervisor code, the second supervisor code, the release code.
using TypedLockCodes = std::array<std::string, 3>;

// Asks for each code twice. A code is three Latin letters, taken in
// capitals; a code that is not, or a repetition that differs, is asked for
// again, three times at most. Nothing when the input ends or the attempts
// run out (the reason is written to messages).
std::optional<TypedLockCodes> AskLockCodes(SecretInput& input, std::ostream& messages);

// The labels of station.conf as found; none from a file the station
// refuses. shownAs names it in the parser's messages.
MenuLabels LabelsKept(const StationConfFound& found, const std::filesystem::path& shownAs);

// The labels of the station.conf in the lab, read through the directory and
// never through a link; none from a file the station refuses.
MenuLabels LabelsKept(const LabDir& dir);
// The seats' settings of that station.conf, likewise.
SeatSettings SeatsKept(const LabDir& dir);

// Writes station.conf in the lab with the codes' hashes, the labels and the
// given access, in one step, keeping the seats' settings it holds. Returns
// false with the reason in error.
bool StoreLockCodes(const LabDir& dir, const TypedLockCodes& codes, const MenuLabels& labels,
                    const FileAccess& access, std::string& error);

}  // namespace exam::admin
