// The answer journal read from its file, for the commands that read it:
// damaged lines reported, and the banks at hand held against its lines.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "admin/journal/bank_shelf.h"
#include "admin/journal/journal_reader.h"

namespace exam::admin {

// The directory a journal is in, where its banks are looked for.
std::filesystem::path DirectoryOf(const std::string& journal);

// Reads the journal once, line by line, handing every entry to entry;
// damaged lines are reported on err once it is read. False when the file
// cannot be read (reported too, without the damaged lines).
bool ReadJournalFile(const std::string& path, const std::function<void(const JournalEntry&)>& entry,
                     std::ostream& err);

// Reads the journal once, line by line, handing to entry every line that
// the bank it names (when that version is on shelf) does not deny. shelf
// speaks to held, whose messages go out in their place: once the journal
// is read, err gets its damaged lines, then what the shelf said, then the
// lines the banks deny (as DropLinesTheBanksDeny reports them). False when
// the file cannot be read (reported alone).
bool ReadJournalWithBanks(const std::string& path, BankShelf& shelf, std::ostringstream& held,
                          const std::function<void(const JournalEntry&)>& entry, std::ostream& err);

// What held has kept, out to err; held is empty again.
void PrintHeld(std::ostringstream& held, std::ostream& err);

// The whole journal in memory, for the commands that need every line;
// nothing when the file cannot be read (reported too).
std::optional<JournalLog> ReadJournalFile(const std::string& path, std::ostream& err);

}  // namespace exam::admin
