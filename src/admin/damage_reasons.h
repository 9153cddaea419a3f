// Why a line of the results file is not a record, in the user's language.
#pragma once

#include <string>

namespace exam::admin {

// The reason the results reader gives (English), translated.
std::string TranslatedDamageReason(const std::string& reason);

}  // namespace exam::admin
