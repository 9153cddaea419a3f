// `examctl results items`: item analysis of the answer journal.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "admin/journal/journal_reader.h"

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
  // Each question's answers as well: on the terminal under the question,
  // in CSV as a second table (the workbook always has them on a sheet).
  bool answers = false;
  char delimiter = ',';
  // A workbook to write instead ("-": standard output).
  std::optional<std::string> xlsxFile;
};

int RunResultsItems(const ItemsRequest& request, std::ostream& out, std::ostream& err);

// The command and its options, under results; the exit status goes to status.
void AddItemsCommand(CLI::App& results, int& status);

}  // namespace exam::admin
