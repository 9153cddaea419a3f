// Messages about a file, in the compiler's form "file:line: error: text",
// collected so that a command can print them and choose its exit status.
#pragma once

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

class Diagnostics {
 public:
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

  const std::vector<Diagnostic>& All() const { return all_; }
  int Count(Severity severity) const;
  bool HasErrors() const { return Count(Severity::Error) > 0; }

 private:
  std::vector<Diagnostic> all_;
};

// "file:line: error: message" ("file: error: message" without a line).
std::string FormatDiagnostic(const Diagnostic& d);

// Every diagnostic, one a line, by line number; those without one last.
void PrintDiagnostics(const Diagnostics& diagnostics, std::ostream& out);

}  // namespace exam::admin
