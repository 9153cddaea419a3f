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
  ++counts_[static_cast<std::size_t>(severity)];
  if (line > 0 && ++keptPerFile_[file] > kKeptPerFile) {
    ++notKept_[file];
    return;
  }
  all_.push_back(Diagnostic{std::move(file), line, severity, std::move(message)});
}

std::string FormatDiagnostic(const Diagnostic& d) {
  std::string out = d.file;
  if (d.line > 0) out += ":" + std::to_string(d.line);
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
    out << FormatDiagnostic(
               {file, 0, Severity::Note,
                Fill(TrN("and {1} more message (only the first {2} are shown)",
                         "and {1} more messages (only the first {2} are shown)",
                         static_cast<unsigned long>(count)),
                     {std::to_string(count), std::to_string(Diagnostics::kKeptPerFile)})})
        << '\n';
  }
}

void PrintError(std::ostream& err, std::string_view message) {
  err << Tr("examctl: error: ") << message << "\n";
}

void PrintWarning(std::ostream& err, std::string_view message) {
  err << Tr("examctl: warning: ") << message << "\n";
}

}  // namespace exam::admin
