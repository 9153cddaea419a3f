// Why a line of the results file or of the answer journal cannot be read,
// in the user's language.
#pragma once

#include <string>

namespace exam::admin {

// The reason the results reader gives (English), translated.
std::string TranslatedDamageReason(const std::string& reason);

// The reason the journal's parser gives (English), translated.
std::string TranslatedJournalReason(const std::string& reason);

}  // namespace exam::admin
