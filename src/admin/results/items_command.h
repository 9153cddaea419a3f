// `examctl results items`: item analysis of the answer journal.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "admin/results/bank_shelf.h"
#include "admin/results/journal_reader.h"

namespace CLI {
class App;
}  // namespace CLI

namespace exam::admin {

struct ItemsRequest {
  std::string journal = "answers.jsonl";
  JournalFilter filter;
  // A bank file: only its lines are analysed, with its texts and scores.
  // Without one the banks beside the journal are used when they match.
  std::optional<std::string> bank;
  bool csv = false;
  char delimiter = ',';
  // A workbook to write instead ("-": standard output).
  std::optional<std::string> xlsxFile;
};

int RunResultsItems(const ItemsRequest& request, std::ostream& out, std::ostream& err);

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

// The command and its options, under results; the exit status goes to status.
void AddItemsCommand(CLI::App& results, int& status);

}  // namespace exam::admin
