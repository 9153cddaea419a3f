// Marks given again after a key error: each journal line's answers scored
// with a corrected bank's values and weights, by the station's own rules,
// and the results file written again with the new marks.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "records/answer_journal.h"
#include "records/bank_reader.h"

namespace exam::admin {

// A bank's answer key as the station adds it up: single-precision values
// and weights, question n at index n - 1.
struct RegradeKey {
  std::vector<std::array<float, kAnswersPerQuestion + 1>> values;  // answers 1 to 5
  std::vector<float> weights;
};

RegradeKey RegradeKeyOf(const std::vector<RawRecord>& records);

// The station's mark for the answers of entry with key: value x weight of
// each chosen answer, added in single precision in the order asked, capped
// at 5. Nothing when a question is not in the key.
std::optional<float> RegradedMark(const JournalEntry& entry, const RegradeKey& key);

struct MarkChange {
  std::string surname, group;  // UTF-8, as recorded
  int test = 0;
  std::string date;  // as the record holds it, mm-dd-yyyy
  float before = 0, after = 0;
  int line = 0;  // where the record begins in its file
};

struct Regrading {
  std::string bytes;  // the results file again, every record but the changed ones as it was
  std::vector<MarkChange> changed;
  int unchanged = 0;       // records of a journal line whose mark stays
  int withoutJournal = 0;  // records without a journal line, copied unchanged
};

// Goes through results files record by record. A record is matched to the
// first line of the entries not yet taken (by this file or an earlier one)
// with the same surname, group, test, date and mark (lines whose record was
// not written take none), and its mark given again from that line;
// anything else, records of other tests and lines that are no records
// alike, is copied as it was.
class ResultsRegrader {
 public:
  ResultsRegrader(const std::vector<JournalEntry>& entries, const RegradeKey& key);
  Regrading Regrade(std::string_view results);

 private:
  using MatchKey = std::tuple<std::string, std::string, int, int, int, int, float>;
  const std::vector<JournalEntry>& entries_;
  const RegradeKey& key_;
  std::multimap<MatchKey, std::size_t> open_;  // the lines not yet taken, by what ties them
};

}  // namespace exam::admin
