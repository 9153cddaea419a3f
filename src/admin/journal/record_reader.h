// Reads "student.rez", the results file the station appends to: one record
// per finished test, fields in fixed columns (surname 1, group 22, mark 33,
// test 40, date 50). A record whose mark field runs past column 39 goes on
// over a second line that begins with 39 spaces.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

struct ResultEntry {
  std::string surname;  // UTF-8, without the spaces that pad its column
  std::string group;    // UTF-8, likewise
  float mark = 0;
  int test = 0;
  int year = 0, month = 0, day = 0;
  int line = 0;  // where the record begins
};

struct DamagedLine {
  int line = 0;
  std::string reason;  // in the user's language (DamageReason), UTF-8
};

// What reading a results file hands out, record by record; blank lines
// are passed over quietly.
struct ResultsVisitor {
  std::function<void(const ResultEntry&)> entry;
  std::function<void(const DamagedLine&)> damaged;
};

// Reads a results file fed to it in chunks of any size, with the station's
// own rules (lines end at CR or CR LF; NUL bytes are dropped; the file ends
// at its first Ctrl-Z), except that a line may end with LF alone too: a
// copy through a tool that converts line ends leaves the records intact.
// Each record is handed out as soon as the line after it is read (a record
// with a long mark goes on over that line). A line longer than any the
// station writes (kLongestResultLine) is damaged by its length and never
// held, and a run of NUL bytes is passed over at once, so its memory is the
// same and its time a scan for line ends, for a file of any size.
// ForEachResultFile (result_files.h) reads files with it.
class ResultRecordReader {
 public:
  explicit ResultRecordReader(const ResultsVisitor& visitor);
  void Feed(std::string_view chunk);
  // The end of the file: the last line and record are handed out.
  void Finish();
  // Lines that ended with LF alone, read as if they ended with CR LF
  // (counted past a Ctrl-Z too).
  int LfLines() const { return lfLines_; }

 private:
  void Byte(char c);
  // Adds text to the line, up to the longest a record line can be.
  void Append(const char* from, const char* to);
  void EndLine();
  void Take(bool atEnd);

  ResultsVisitor visitor_;
  std::string line_;            // the line being read
  bool tooLong_ = false;        // ... is longer than a record line can be; line_ is dropped
  bool inLine_ = false;         // a line has begun
  bool afterLineFeed_ = false;  // its last byte was an LF
  bool afterLineEnd_ = false;   // a CR ended the last line: an LF next belongs to it
  bool ended_ = false;          // a Ctrl-Z was read
  int lineFeeds_ = 0;           // LFs read: line numbers are counted in LFs, as an editor shows
  int lineStart_ = 0;           // the number of the line being read
  bool afterCr_ = false;        // the file's last byte so far was a CR
  int lfLines_ = 0;             // LFs alone, read as CR LF
  std::string waiting_[2];      // lines read but not yet taken as records
  int waitingLine_[2] = {0, 0};
  bool waitingTooLong_[2] = {false, false};
  int waitingCount_ = 0;
  ResultEntry entry_;
};

// Reads bytes in memory; returns the lines that ended with LF alone.
int ForEachResultRecordOf(std::string_view bytes, const ResultsVisitor& visitor);

struct ResultsLog {
  std::vector<ResultEntry> entries;  // in the order of the file
  std::vector<DamagedLine> damaged;  // lines that are not (part of) a record, skipped
  int lfLines = 0;  // lines that end with LF alone, read as if they ended with CR LF
};

// The whole file in memory, for tests and small files.
ResultsLog ReadResults(std::string bytes);

// Prints the note about lines that ended with LF alone, if any.
void NoteLfLines(int lfLines, const std::string& name, std::ostream& err);
void NoteLfLines(const ResultsLog& log, const std::string& name, std::ostream& err);

}  // namespace exam::admin
