// Reads "answers.jsonl", the answer journal the stations append to: one
// JSON line per finished test.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/results/record_reader.h"
#include "records/answer_journal.h"

namespace exam::admin {

struct JournalLine {
  JournalEntry entry;
  int line = 0;
};

struct JournalLog {
  std::vector<JournalLine> entries;  // in the order of the file
  std::vector<DamagedLine> damaged;  // lines that are not journal entries, skipped
};

// Blank lines are passed over quietly; a last line without its line end is
// read like the others.
JournalLog ReadJournal(std::string_view bytes);

struct JournalFilter {
  std::optional<int> test;
  std::optional<std::string> group;    // UTF-8; Latin and Cyrillic letters in either case
  std::optional<std::string> bank;     // the bank's file name, "work1.dan"
  std::optional<std::string> surname;  // UTF-8; Latin and Cyrillic letters in either case
};

std::vector<JournalEntry> Filtered(const std::vector<JournalLine>& lines,
                                   const JournalFilter& filter);

}  // namespace exam::admin
