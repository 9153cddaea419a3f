// A journal line against the bank it names, when that very version (the
// same SHA-256) is at hand: what the station cannot have written with it.
#pragma once

#include <ostream>
#include <string>

#include "admin/core/diagnostics.h"
#include "admin/journal/bank_key.h"
#include "admin/journal/bank_shelf.h"
#include "admin/journal/journal_reader.h"
#include "records/answer_journal.h"

namespace exam::admin {

// Why the station cannot have written the line with this bank: a question
// it never asks from it (beyond its last but one), or a score other than
// the chosen answer's value x weight. In the user's language; empty when
// the line agrees with the bank.
std::string BankDisagreement(const JournalEntry& entry, const BankKey& bank);

// Whether the line's bank is at hand in the version it names and the line
// disagrees with it; if so the line is added to denied, as a damaged line
// of the journal at path.
bool DeniedByBank(const JournalEntry& entry, int line, BankShelf& banks, const std::string& path,
                  Diagnostics& denied);

// The lines of the log whose bank is at hand in the version they name and
// that disagree with it: reported on err as damaged lines of the journal
// at path, and dropped from the log.
void DropLinesTheBanksDeny(JournalLog& log, BankShelf& banks, const std::string& path,
                           std::ostream& err);

}  // namespace exam::admin
