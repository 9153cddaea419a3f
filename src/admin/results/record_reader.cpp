#include "admin/results/record_reader.h"

#include <span>
#include <string_view>
#include <variant>

#include "admin/banks/station_read.h"
#include "admin/core/diagnostics.h"
#include "admin/core/line_index.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {

namespace {

// The bytes with CR LF for each LF alone, and how many there were.
int WithCrLf(std::string& bytes) {
  int alone = 0;
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      if (alone++ == 0) out.assign(bytes, 0, i);
      out += "\r\n";
    } else if (alone > 0) {
      out.push_back(bytes[i]);
    }
  }
  if (alone > 0) bytes = std::move(out);
  return alone;
}

}  // namespace

void NoteLfLines(const ResultsLog& log, const std::string& name, std::ostream& err) {
  if (log.lfLines == 0) return;
  Diagnostics note;
  note.Note(name, 0,
            Fill(TrN("{1} line ends with LF alone, not CR LF as the station writes them (the "
                     "file was copied through a tool that converts line ends); it is read all "
                     "the same",
                     "{1} lines end with LF alone, not CR LF as the station writes them (the "
                     "file was copied through a tool that converts line ends); they are read "
                     "all the same",
                     static_cast<unsigned long>(log.lfLines)),
                 {std::to_string(log.lfLines)}));
  PrintDiagnostics(note, err);
}

ResultsLog ReadResults(std::string bytes) {
  const int lfLines = WithCrLf(bytes);
  const LineIndex index(bytes);
  const std::vector<StationLine> lines = ReadLinesAsStation(std::move(bytes));
  ResultsLog log;
  log.lfLines = lfLines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    const int line = index.LineOf(lines[i].offset);
    if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string_view record[2] = {text, {}};
    const std::size_t count = i + 1 < lines.size() ? 2 : 1;
    if (count == 2) record[1] = lines[i + 1].text;
    const auto parsed = ParseResultRecord(std::span<const std::string_view>(record, count));
    if (const auto* error = std::get_if<RecordError>(&parsed)) {
      log.damaged.push_back(DamagedLine{line, error->reason});
      continue;
    }
    const auto& [r, used] = std::get<ParsedRecord>(parsed);
    log.entries.push_back(ResultEntry{Cp866ToUtf8(r.surname), Cp866ToUtf8(r.group), r.mark, r.test,
                                      r.year, r.month, r.day, line});
    i += used - 1;
  }
  return log;
}

}  // namespace exam::admin
