// `lab check`'s look at the lab's own files, one routine for each kind:
// the directory, station.conf, a menu entry's bank, the two files the
// stations append to, and the seats' folder. Each adds its findings to the context's.
#pragma once

#include <string>
#include <string_view>

#include "admin/lab/lab_check_findings.h"
#include "records/menu_labels.h"

namespace exam::admin {

// A day of records, below which the lab's free space is a warning: 500
// stations taking ten tests each, a record of student.rez (62 bytes) and a
// line of answers.jsonl (well under 1 KiB) a test, about 5.3 MiB, rounded
// up.
inline constexpr unsigned long long kDayOfRecordsBytes = 8ULL * 1024 * 1024;

// The directory's modes, owner and free space.
void CheckLabDirectory(const LabCheckContext& lab);

// station.conf: whether the station starts with it and who may change it.
// Returns its labels, none from a file the station refuses.
MenuLabels CheckStationConfFile(const LabCheckContext& lab);

// The bank of menu entry 1 to 12: whether the station reads it, whether the
// group may change it, whether a label stands over a missing one.
void CheckMenuBank(const LabCheckContext& lab, int entry, const MenuLabels& labels);

// student.rez or answers.jsonl: whether the stations can append to it.
void CheckAppendedFile(const LabCheckContext& lab, std::string_view name);

// The seats folder: missing (a lab made before, which runs without seats:
// how to add it), not a folder, one the group cannot use or every user can
// write.
void CheckSeatsFolder(const LabCheckContext& lab);

// The command that makes the station's file name anew where nothing is;
// empty for a name that is none of the station's files.
std::string RemakeCommand(const LabCheckContext& lab, std::string_view name);

}  // namespace exam::admin
