// The words the station's menu shows for an entry, for messages about it.
#pragma once

#include <string>

#include "records/menu_labels.h"

namespace exam::admin {

// The words of menu entry 1 to 12 in UTF-8, without the spaces around
// them; empty for a blank entry.
std::string EntryWords(int entry, const MenuLabels& labels);

}  // namespace exam::admin
