/*
 * Scores the answers of journal entries with a corrected key and gives back a results file's bytes
 * with the differing marks replaced. The constructor indexes the entries in open_; Regrade then
 * cuts the bytes into lines, parses records from them, takes the entry that matches each one and
 * scores it through RegradedMark. A record whose mark differs is formatted anew, while the other
 * bytes pass through as they came. Because open_ shrinks from call to call, the order in which
 * files are given decides which of them claims an entry first.
 */
#include "admin/results/regrade.h"

#include <cstdio>
#include <span>
#include <variant>

#include "base/cp866.h"
#include "records/bank_format.h"
#include "records/result_record.h"
#include "records/test_questions.h"

namespace exam::admin {
namespace {

constexpr char kCtrlZ = 26;

std::string DateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month % 100, day % 100, year % 10000);
  return text;
}

// The date of an ISO 8601 time, "2026-09-01T10:02:15+03:00".
bool DateOf(const std::string& time, int& year, int& month, int& day) {
  return std::sscanf(time.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3;
}

// A line of the file with its end, and the same without it.
struct FileLine {
  std::string_view whole;
  std::string_view text;
};

// The lines up to the first Ctrl-Z (what comes after it is one more piece
// copied as it stands), each ending at LF, with a CR before the LF taken
// off its text.
std::vector<FileLine> LinesOf(std::string_view bytes, std::string_view& rest) {
  // Without a Ctrl-Z, find gives npos, the largest size there is, so min makes the whole input
  // lines and leaves rest empty.
  const std::size_t end = std::min(bytes.find(kCtrlZ), bytes.size());
  rest = bytes.substr(end);
  std::vector<FileLine> lines;
  std::size_t start = 0;
  while (start < end) {
    std::size_t next = bytes.find('\n', start);
    // npos is tested before the + 1, which would wrap it to 0. An LF beyond the Ctrl-Z does not
    // count, so the last line before it may have no end.
    next = next == std::string_view::npos || next >= end ? end : next + 1;
    const std::string_view whole = bytes.substr(start, next - start);
    std::string_view text = whole;
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    lines.push_back({whole, text});
    start = next;
  }
  return lines;
}

}  // namespace

RegradeKey RegradeKeyOf(const std::vector<RawRecord>& records) {
  RegradeKey key;
  for (const RawRecord& r : records) {
    std::array<float, kAnswersPerQuestion + 1> values{};
    for (int k = 1; k <= kAnswersPerQuestion; ++k) values[k] = DecodeValue(r.ValueField[k]);
    key.values.push_back(values);
    key.weights.push_back(DecodeValue(r.WeightField));
  }
  return key;
}

std::optional<float> RegradedMark(const JournalEntry& entry, const RegradeKey& key) {
  float mark = 0;
  for (const JournalQuestion& q : entry.questions) {
    // Regrade treats this as it does a missing entry: the record is copied and counted in
    // withoutJournal.
    if (q.number < 1 || q.number > static_cast<int>(key.weights.size())) return std::nullopt;
    if (q.answer < 1 || q.answer > kAnswersPerQuestion) continue;
    const auto n = static_cast<std::size_t>(q.number - 1);
    // Product and sum each rounded to single precision, as the station adds.
    const float score = key.values[n][static_cast<std::size_t>(q.answer)] * key.weights[n];
    mark += score;
  }
  if (mark > kMarkCap) mark = kMarkCap;
  return mark;
}

ResultsRegrader::ResultsRegrader(const std::vector<JournalEntry>& entries, const RegradeKey& key)
    : entries_(entries), key_(key) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    int year = 0, month = 0, day = 0;
    if (e.record == RecordState::NotWritten || !DateOf(e.time, year, month, day)) continue;
    // The journal's mark is narrowed to float because the record's mark is one and the keys are
    // compared exactly.
    open_.emplace(
        MatchKey{e.surname, e.group, e.test, year, month, day, static_cast<float>(e.mark)}, i);
  }
}

Regrading ResultsRegrader::Regrade(std::string_view results) {
  Regrading out;
  std::string_view rest;
  const std::vector<FileLine> lines = LinesOf(results, rest);
  for (std::size_t i = 0; i < lines.size();) {
    // A record may take two lines, so the parser gets the next line too, or an empty text after
    // the last one.
    std::string_view texts[2] = {lines[i].text, i + 1 < lines.size() ? lines[i + 1].text : ""};
    const auto parsed = ParseResultRecord(std::span<const std::string_view>(texts, 2));
    const auto* record = std::get_if<ParsedRecord>(&parsed);
    if (record == nullptr) {
      out.bytes += lines[i++].whole;
      continue;
    }
    // Without the min, a record of two lines found on the last line would make the copy below read
    // past the end of lines.
    const std::size_t taken = std::min(record->lines, lines.size() - i);
    const ResultRecord& r = record->record;
    const std::string surname = Cp866ToUtf8(r.surname);
    const std::string group = Cp866ToUtf8(r.group);
    // The first line of that key still open: equal keys keep the journal's order.
    const MatchKey wanted{surname, group, r.test, r.year, r.month, r.day, r.mark};
    // With no equal key, lower_bound stops at the next greater one, hence the comparison that
    // follows.
    const auto match = open_.lower_bound(wanted);
    std::optional<float> mark;
    if (match != open_.end() && match->first == wanted) {
      mark = RegradedMark(entries_[match->second], key_);
      // Erased whether or not a mark came out, so a second record with the same key gets the next
      // entry.
      open_.erase(match);
    }
    if (!mark) {
      ++out.withoutJournal;
    } else if (*mark == r.mark) {
      ++out.unchanged;
    } else {
      const std::string date = DateText(r.year, r.month, r.day);
      out.changed.push_back({surname, group, r.test, date, r.mark, *mark, static_cast<int>(i) + 1});
      // The names go back in the bytes they were read in, not in their UTF-8 copies.
      out.bytes += FormatResultRecord(r.surname, r.group, r.test, *mark, date);
      i += taken;
      continue;
    }
    for (std::size_t k = 0; k < taken; ++k) out.bytes += lines[i + k].whole;
    i += taken;
  }
  out.bytes += rest;
  return out;
}

}  // namespace exam::admin
