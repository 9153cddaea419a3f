// Reads "answers.jsonl", the answer journal the stations append to: one
// JSON line per finished test, read line by line, so that a journal of any
// size needs the memory of its longest line.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/core/group_key.h"
#include "admin/journal/record_reader.h"
#include "records/answer_journal.h"

namespace exam::admin {

struct JournalLine {
  JournalEntry entry;
  int line = 0;
};

// Reads journal lines fast (simdjson, one parser for every line, nothing
// allocated per line once the first lines are read). A line it reads gives
// the entry ParseJournalLine gives; any other line (damaged, or beyond what
// simdjson reads: integers of more than 64 bits, deep nesting, a key given
// twice) is handed to ParseJournalLine, which gives the verdict and the
// reason. So the entries and the reasons are always ParseJournalLine's.
class JournalLineReader {
 public:
  JournalLineReader();
  JournalLineReader(const JournalLineReader&) = delete;
  JournalLineReader& operator=(const JournalLineReader&) = delete;
  ~JournalLineReader();

  // The line's entry, or false with the reason in error (as ParseJournalLine).
  bool Read(std::string_view line, JournalEntry& entry, JournalError& error);

 private:
  struct Parser;
  std::unique_ptr<Parser> parser_;
};

// What reading a journal hands out, line by line; blank lines are passed
// over quietly.
struct JournalVisitor {
  std::function<void(const JournalLine&)> entry;
  std::function<void(const DamagedLine&)> damaged;
};

// Reads the journal file once, handing every line to the visitor as it is
// read. Returns false with the reason in error when the file cannot be
// opened or read (the lines before a failed read have been handed out).
bool ForEachJournalLine(const std::string& path, const JournalVisitor& visitor, std::string& error);

// The same over bytes in memory; a last line without its line end is read
// like the others.
void ForEachJournalLineOf(std::string_view bytes, const JournalVisitor& visitor);

struct JournalLog {
  std::vector<JournalLine> entries;  // in the order of the file
  std::vector<DamagedLine> damaged;  // lines that are not journal entries, skipped
};

// The whole journal in memory, for tests and small journals.
JournalLog ReadJournal(std::string_view bytes);

struct JournalFilter {
  std::optional<int> test;
  std::optional<std::string> group;    // UTF-8; matched by GroupKey
  std::optional<std::string> bank;     // the bank's file name, "work1.dan"
  std::optional<std::string> surname;  // UTF-8; Latin and Cyrillic letters in either case
};

// A filter made ready for matching entry after entry.
class JournalSelection {
 public:
  explicit JournalSelection(const JournalFilter& filter);
  bool Matches(const JournalEntry& entry) const;

 private:
  std::optional<int> test_;
  std::optional<std::string> group_;           // its GroupKey
  mutable GroupKeys keys_;                     // of the lines' groups
  std::optional<std::string> surname_, bank_;  // folded; the bank's file name
};

std::vector<JournalEntry> Filtered(const std::vector<JournalLine>& lines,
                                   const JournalFilter& filter);

}  // namespace exam::admin
