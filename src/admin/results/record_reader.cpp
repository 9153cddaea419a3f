/*
 * Turns the results file's bytes into entries and damaged-line notes. Each line is handed to the
 * parser together with the one after it, and the parser tells how many of the two it used.
 */
#include "admin/results/record_reader.h"

#include <span>
#include <string_view>
#include <variant>

#include "admin/banks/station_read.h"
#include "admin/core/line_index.h"
#include "base/cp866.h"
#include "records/result_record.h"

namespace exam::admin {

ResultsLog ReadResults(std::string bytes) {
  // Built before the bytes are moved into the line reader.
  const LineIndex index(bytes);
  const std::vector<StationLine> lines = ReadLinesAsStation(std::move(bytes));
  ResultsLog log;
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
    // The loop steps over one line itself; a record of two lines skips its second here, which
    // would otherwise be parsed as a record.
    i += used - 1;
  }
  return log;
}

}  // namespace exam::admin
