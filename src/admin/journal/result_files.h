// Several results files read in order, as a college with a station server
// per lab has them: their records, each with the file it came from.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/journal/record_reader.h"

namespace exam::admin {

struct ResultFiles {
  std::vector<std::string> names;    // as messages give them ("<stdin>" for "-")
  std::vector<ResultEntry> entries;  // file after file, each in its order
  std::vector<std::size_t> fileOf;   // for each entry, its file in names
};

// Reads the files in order ("-": standard input), each once, line by line,
// handing every record to visitor with its file's place in names (where
// each file's name goes once it is read). Damaged lines are reported on
// err after each file (the first ten, then their count) and skipped.
// Returns the exit status, as ReadResultFiles; the records of a file that
// fails have been handed out by then.
using ResultFileVisitor = std::function<void(const ResultEntry& entry, std::size_t file)>;
int ForEachResultFile(const std::vector<std::string>& paths, const ResultFileVisitor& visitor,
                      std::vector<std::string>& names, std::ostream& err);

// The records of the files in memory ("-": standard input). Damaged lines are reported on err
// (the first ten of a file, then their count) and skipped. Returns the exit
// status: a file that cannot be read fails, and so does one that is no
// results file at all (no record, more than ten damaged lines).
int ReadResultFiles(const std::vector<std::string>& paths, ResultFiles& files, std::ostream& err);

// "student.rez:12", for messages about one record.
std::string RecordPlace(const ResultFiles& files, std::size_t entry);

}  // namespace exam::admin
