/*
 * Collects messages about files and writes them out, with translated severity names and counts.
 * Add counts each message and then keeps it or, beyond the cap for its file, only notes that it
 * was left out. PrintDiagnostics shows the kept messages and a closing line per capped file, while
 * MessageCounts reports the full totals. PrintError, PrintWarning and PrintNote write straight to
 * a stream and do not touch these counts.
 */
#include "admin/core/diagnostics.h"

#include <algorithm>
#include <climits>

#include "admin/core/translation.h"

namespace exam::admin {
namespace {

std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Note:
      return Tr("note");
    case Severity::Warning:
      return Tr("warning");
    case Severity::Error:
      break;
  }
  return Tr("error");
}

}  // namespace

void Diagnostics::Add(std::string file, int line, Severity severity, std::string message) {
  // The enum's values 0 to 2 are the indexes here, so another Severity needs a larger counts_.
  ++counts_[static_cast<std::size_t>(severity)];
  // The increment comes last in the condition, so errors and whole-file messages use up none of
  // the cap. Of 130 warnings about lines of one file 100 are kept, notKept_ reaches 30 and Count
  // gives 130.
  if (line > 0 && severity != Severity::Error && ++keptPerFile_[file] > kKeptPerFile) {
    ++notKept_[file];
    return;
  }
  all_.push_back(Diagnostic{std::move(file), line, severity, std::move(message)});
}

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string out = d.file;
  if (d.line > 0) out.append(":").append(std::to_string(d.line));
  out += ": ";
  out += SeverityName(d.severity);
  out += ": ";
  out += d.message;
  return out;
}

void PrintDiagnostics(const Diagnostics& diagnostics, std::ostream& out) {
  // In the order of the file, as an editor goes through them; what is about
  // the whole file comes last.
  std::vector<Diagnostic> sorted = diagnostics.All();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic& a, const Diagnostic& b) {
    const int la = a.line == 0 ? INT_MAX : a.line;
    const int lb = b.line == 0 ? INT_MAX : b.line;
    return la < lb;
  });
  for (const auto& d : sorted) out << FormatDiagnostic(d) << '\n';
  for (const auto& [file, count] : diagnostics.NotKept()) {
    // Built here and not passed to Add, so that this line does not change the counts.
    out << FormatDiagnostic(
               {file, 0, Severity::Note,
                Fill(TrN("and {1} more warning or note (only the first {2} are shown)",
                         "and {1} more warnings and notes (only the first {2} are shown)",
                         static_cast<unsigned long>(count)),
                     {std::to_string(count), std::to_string(Diagnostics::kKeptPerFile)})})
        << '\n';
  }
}

std::string MessageCounts(const Diagnostics& diagnostics) {
  const auto n = [&](Severity severity) {
    return static_cast<unsigned long>(diagnostics.Count(severity));
  };
  const unsigned long errors = n(Severity::Error);
  const unsigned long warnings = n(Severity::Warning);
  const unsigned long notes = n(Severity::Note);
  // Each part gets its own plural form before the outer text joins them, so a translation can
  // reorder the three.
  return Fill(Tr("{1}, {2} and {3}"),
              {Fill(TrN("{1} error", "{1} errors", errors), {std::to_string(errors)}),
               Fill(TrN("{1} warning", "{1} warnings", warnings), {std::to_string(warnings)}),
               Fill(TrN("{1} note", "{1} notes", notes), {std::to_string(notes)})});
}

// Only the prefix is translated here; the message is written as it comes.
void PrintError(std::ostream& err, std::string_view message) {
  err << Tr("examctl: error: ") << message << "\n";
}

void PrintWarning(std::ostream& err, std::string_view message) {
  err << Tr("examctl: warning: ") << message << "\n";
}

void PrintNote(std::ostream& err, std::string_view message) {
  err << Tr("examctl: note: ") << message << "\n";
}

}  // namespace exam::admin
