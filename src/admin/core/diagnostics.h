// Messages about a file, in the compiler's form "file:line: error: text",
// collected so that a command can print them and choose its exit status.
#pragma once

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace exam::admin {

enum class Severity { Note, Warning, Error };

struct Diagnostic {
  std::string file;
  int line = 0;  // from 1; 0 when the file as a whole is meant
  Severity severity = Severity::Error;
  std::string message;  // UTF-8
};

// At most kKeptPerFile warnings and notes about places in one file are
// kept; later ones are only counted, so that a source that repeats one
// routine warning thousands of times costs no more than a hundred lines.
// Errors, which say why a file is refused, and messages about a file as a
// whole are always kept.
class Diagnostics {
 public:
  static constexpr int kKeptPerFile = 100;

  void Add(std::string file, int line, Severity severity, std::string message);
  void Error(std::string file, int line, std::string message) {
    Add(std::move(file), line, Severity::Error, std::move(message));
  }
  void Warning(std::string file, int line, std::string message) {
    Add(std::move(file), line, Severity::Warning, std::move(message));
  }
  void Note(std::string file, int line, std::string message) {
    Add(std::move(file), line, Severity::Note, std::move(message));
  }

  // The messages kept.
  const std::vector<Diagnostic>& All() const { return all_; }
  // Every message of the severity, kept or not.
  int Count(Severity severity) const { return counts_[static_cast<std::size_t>(severity)]; }
  bool HasErrors() const { return Count(Severity::Error) > 0; }
  // Files with messages beyond the cap, and how many of them were not kept.
  const std::map<std::string, int>& NotKept() const { return notKept_; }

 private:
  std::vector<Diagnostic> all_;
  std::array<int, 3> counts_{};
  std::map<std::string, int> keptPerFile_;
  std::map<std::string, int> notKept_;
};

// "file:line: error: message" ("file: error: message" without a line).
std::string FormatDiagnostic(const Diagnostic& d);

// Every diagnostic kept, one a line, by line number; those without one
// last; then, for a file with more than were kept, how many more there are.
void PrintDiagnostics(const Diagnostics& diagnostics, std::ostream& out);

// "1 error, 130 warnings and 2 notes": every message, kept or not.
std::string MessageCounts(const Diagnostics& diagnostics);

// examctl's own messages, not about a line of a file: "examctl: error: ...",
// "examctl: warning: ..." and "examctl: note: ...", one line each, in the
// user's language.
void PrintError(std::ostream& err, std::string_view message);
void PrintWarning(std::ostream& err, std::string_view message);
void PrintNote(std::ostream& err, std::string_view message);

}  // namespace exam::admin
