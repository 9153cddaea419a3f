// `examctl labels set | show`: the labels of the station's menu entries 9 to
// 12, kept in station.conf beside the lock codes.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "records/menu_labels.h"
#include "records/station_settings.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

// Why the station cannot load the bank of menu entry 1 to 12 in dir
// (missing, unreadable, a read error, too few questions), in English;
// empty when it can.
std::string BankProblem(const std::filesystem::path& dir, int entry);

// Why a label cannot be used, in English; empty when it can.
std::string LabelProblemMessage(const LabelConversion& conversion, int entry);

// Gives menu entry 9 to 12 the label text (UTF-8; empty for a blank entry)
// in dir/station.conf, keeping its codes and the other labels. The file
// must be there already, with the codes: labels never bring in codes.
int RunLabelsSet(const std::filesystem::path& dir, int entry, const std::string& text,
                 std::ostream& out, std::ostream& err);

// Lists the twelve menu entries as the station in dir will show them.
int RunLabelsShow(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

// The settings of the station in dir, or nothing with the reason on err.
std::optional<StationSettings> ReadSettingsFor(const std::filesystem::path& dir, std::ostream& err);

// The commands and their options, under labels; the exit status goes to
// status.
void AddLabelsSetCommand(CLI::App& labels, int& status);
void AddLabelsShowCommand(CLI::App& labels, int& status);

}  // namespace exam::admin
