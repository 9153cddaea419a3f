// Why a line of the results file or of the answer journal cannot be read,
// in the user's language: one table of words for the codes the readers
// of src/records give.
#pragma once

#include <string>

#include "records/answer_journal.h"
#include "records/result_record.h"

namespace exam::admin {

// Why a line of the results file is no record.
std::string DamageReason(const RecordError& error);

// Why a line of the journal is no journal line; the members it names stay
// as the line names them ("seconds").
std::string DamageReason(const JournalError& error);

}  // namespace exam::admin
