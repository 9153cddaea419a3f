/*
 * Reads journal lines in two stages: a quick one on simdjson for lines of the usual form, then
 * ParseJournalLine for whatever the first declines. The quick stage gives no reasons and its yes
 * is final, so it must accept nothing that ParseJournalLine would refuse or read differently; when
 * in doubt it returns false. LineVisits puts both files and byte strings through this reader and
 * sends good and damaged lines to the visitor. JournalSelection then picks entries by test, group,
 * surname and bank.
 */
#include "admin/journal/journal_reader.h"

#include <simdjson.h>

#include <cmath>
#include <filesystem>

#include "admin/core/file_chunks.h"
#include "admin/core/group_key.h"
#include "admin/core/text_case.h"
#include "admin/journal/damage_reasons.h"

namespace exam::admin {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The carriage return counts as blank, so an empty line of a file with CR LF endings is skipped as
// well.
bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Lower-case digits only; a digest with capitals is left to ParseJournalLine.
bool IsSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A number as ParseJournalLine takes it. Negative zero and what is not
// finite are left to it, since the two parsers may differ there.
bool Number(element value, double& x) {
  const element_type type = value.type();
  if (type != element_type::INT64 && type != element_type::UINT64 && type != element_type::DOUBLE) {
    return false;
  }
  if (value.get_double().get(x) != simdjson::SUCCESS) return false;
  // Zero and negative zero compare equal, so the sign bit has to tell them apart.
  return std::isfinite(x) && !(x == 0 && std::signbit(x));
}

bool Whole(element value, int low, int high, int& n) {
  double x = 0;
  // 3.0 passes as 3 and 2.5 does not. The range is checked before the cast, since converting a
  // double that does not fit an int is undefined.
  if (!Number(value, x) || x != std::floor(x) || x < low || x > high) return false;
  n = static_cast<int>(x);
  return true;
}

bool Text(element value, std::string& text) {
  std::string_view view;
  if (value.get_string().get(view) != simdjson::SUCCESS) return false;
  // The view points into the parser's own memory, which the next parse overwrites, hence the copy.
  text.assign(view);
  return true;
}

// The members of an object a line needs, each found once: a key given
// twice is left to ParseJournalLine (its JSON takes the last one). The
// keys from required on may be missing (seen tells).
template <std::size_t N>
bool Members(simdjson::dom::object object, const std::array<std::string_view, N>& keys,
             std::array<element, N>& values, std::array<bool, N>& seen, std::size_t required = N) {
  seen = {};
  for (const auto field : object) {
    // A key that is not in the list matches nothing and is passed over without failing the line.
    for (std::size_t k = 0; k < N; ++k) {
      if (field.key != keys[k]) continue;
      if (seen[k]) return false;
      seen[k] = true;
      values[k] = field.value;
      break;
    }
  }
  // The values of optional keys that are missing stay unset, so callers must look at seen before
  // using them.
  for (std::size_t k = 0; k < required; ++k) {
    if (!seen[k]) return false;
  }
  return true;
}

// The position in this list is the index used in Read: v[5] is the digest, seen[9] tells of
// "resumed". Optional keys must stay at the end, behind the first kRequiredLineKeys.
constexpr std::array<std::string_view, 11> kLineKeys = {
    "time", "surname",   "group",  "test",    "bank",       "bank_sha256",
    "mark", "questions", "record", "resumed", "time_factor"};
constexpr std::size_t kRequiredLineKeys = 8;  // "record" only for a mark not surely written
constexpr std::array<std::string_view, 5> kQuestionKeys = {"number", "answer", "end", "seconds",
                                                           "score"};

// On false q may be partly filled; the caller then declines the whole line.
bool Question(element item, JournalQuestion& q) {
  simdjson::dom::object object;
  std::array<element, kQuestionKeys.size()> v;
  std::array<bool, kQuestionKeys.size()> seen{};
  if (item.get_object().get(object) != simdjson::SUCCESS ||
      !Members(object, kQuestionKeys, v, seen)) {
    return false;
  }
  std::string_view end;
  if (!Whole(v[0], 1, kJournalQuestionNumbers, q.number) ||
      !Whole(v[1], 0, kJournalAnswers, q.answer) ||
      v[2].get_string().get(end) != simdjson::SUCCESS || !Number(v[3], q.seconds) ||
      !Number(v[4], q.score)) {
    return false;
  }
  if (end == AnswerEndName(AnswerEnd::Answer)) {
    q.end = AnswerEnd::Answer;
  } else if (end == AnswerEndName(AnswerEnd::Esc)) {
    q.end = AnswerEnd::Esc;
  } else if (end == AnswerEndName(AnswerEnd::Timeout)) {
    q.end = AnswerEnd::Timeout;
  } else {
    return false;
  }
  // An answer number goes with the end "answer" and 0 with the other two: "esc" with answer 2 is
  // declined.
  return (q.end == AnswerEnd::Answer) == (q.answer != 0) && q.seconds >= 0 &&
         q.seconds <= kJournalMaxSeconds;
}

}  // namespace

// Lives as long as the reader, so the parser's memory and the padded buffer serve line after line.
struct JournalLineReader::Parser {
  simdjson::dom::parser json;
  std::string padded;  // the line, then simdjson's padding

  // The entry of a line as the stations write it, or false for
  // ParseJournalLine to judge.
  bool Read(std::string_view line, JournalEntry& entry) {
    // The buffer grows and does not shrink. Bytes left from a longer line do no harm, because
    // parse is told the length of this one.
    if (padded.size() < line.size() + simdjson::SIMDJSON_PADDING) {
      padded.resize(line.size() + simdjson::SIMDJSON_PADDING);
    }
    std::copy(line.begin(), line.end(), padded.begin());
    element root;
    simdjson::dom::object object;
    // The false tells simdjson not to make a padded copy of its own, as the room behind the line
    // is already there. The elements read below are valid until the next parse.
    if (json.parse(padded.data(), line.size(), false).get(root) != simdjson::SUCCESS ||
        root.get_object().get(object) != simdjson::SUCCESS) {
      return false;
    }
    std::array<element, kLineKeys.size()> v;
    std::array<bool, kLineKeys.size()> seen{};
    if (!Members(object, kLineKeys, v, seen, kRequiredLineKeys)) return false;
    // A resumed test or one given more time is rare: ParseJournalLine reads it.
    if (seen[9] || seen[10]) return false;
    // Set before looking for "record", since entry may still hold the state of the line before.
    entry.record = RecordState::Written;
    if (seen[8]) {
      std::string_view record;
      if (v[8].get_string().get(record) != simdjson::SUCCESS) return false;
      if (record == RecordStateName(RecordState::NotWritten)) {
        entry.record = RecordState::NotWritten;
      } else if (record == RecordStateName(RecordState::Unconfirmed)) {
        entry.record = RecordState::Unconfirmed;
      } else {
        // Any other word is declined here, and ParseJournalLine finds the reason.
        return false;
      }
    }
    simdjson::dom::array questions;
    if (!Text(v[0], entry.time) || !Text(v[1], entry.surname) || !Text(v[2], entry.group) ||
        !Whole(v[3], 1, kJournalTests, entry.test) || !Text(v[4], entry.bank) ||
        !Number(v[6], entry.mark) || v[7].get_array().get(questions) != simdjson::SUCCESS ||
        questions.size() != static_cast<std::size_t>(kTestQuestions)) {
      return false;
    }
    // A null digest is allowed and becomes an empty string, which other code takes as no version
    // named.
    if (v[5].is_null()) {
      entry.bankSha256.clear();
    } else if (!Text(v[5], entry.bankSha256) || !IsSha256(entry.bankSha256)) {
      return false;
    }
    entry.questions.resize(static_cast<std::size_t>(kTestQuestions));
    std::size_t i = 0;
    for (const element item : questions) {
      // The vector is reused, so the old question is cleared first.
      entry.questions[i] = JournalQuestion{};
      if (!Question(item, entry.questions[i++])) return false;
    }
    return NumbersStationCouldWrite(entry);
  }
};

// Constructor and destructor stand after Parser because unique_ptr can delete it only where the
// type is complete.
JournalLineReader::JournalLineReader() : parser_(std::make_unique<Parser>()) {}

JournalLineReader::~JournalLineReader() = default;

bool JournalLineReader::Read(std::string_view line, JournalEntry& entry, JournalError& error) {
  // Clears what an earlier line left, so that a line the quick stage accepts ends without an
  // error.
  error = JournalError{};
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (parser_->Read(line, entry)) return true;
  auto judged = ParseJournalLine(line, error);
  // entry may be half overwritten by the quick stage at this point and must not be used.
  if (!judged) return false;
  entry = std::move(*judged);
  return true;
}

namespace {

// Hands each line to the visitor; entry is reused from line to line.
class LineVisits {
 public:
  explicit LineVisits(const JournalVisitor& visitor) : visitor_(visitor) {}

  void operator()(std::string_view text, int number) {
    // Comes before the test for blanks, so an overlong line of spaces is reported, not skipped.
    if (text.size() > kLongestJournalLine) {
      TooLong(number);
      return;
    }
    if (Blank(text)) return;
    if (reader_.Read(text, line_.entry, error_)) {
      line_.line = number;
      // line_ is overwritten by the next line, so a visitor has to copy what it wants to keep.
      if (visitor_.entry) visitor_.entry(line_);
    } else if (visitor_.damaged) {
      visitor_.damaged(DamagedLine{number, DamageReason(error_)});
    }
  }

  // Called from operator() and directly by the file reader, which gives both the same words.
  void TooLong(int number) const {
    if (visitor_.damaged)
      visitor_.damaged(DamagedLine{number, DamageReason(JournalError{JournalFault::LineTooLong})});
  }

 private:
  const JournalVisitor& visitor_;
  JournalLineReader reader_;
  JournalLine line_;
  JournalError error_;
};

}  // namespace

// Damaged lines go to the visitor and do not make the result false.
bool ForEachJournalLine(const std::string& path, const JournalVisitor& visitor,
                        std::string& error) {
  LineVisits visits(visitor);
  return ForEachLine(
      path, kLongestJournalLine,
      [&visits](std::string_view text, int number) { visits(text, number); },
      [&visits](int number) { visits.TooLong(number); }, error);
}

void ForEachJournalLineOf(std::string_view bytes, const JournalVisitor& visitor) {
  LineVisits visits(visitor);
  // No limit is given here; the size check in operator() finds overlong lines.
  ForEachLineOf(bytes, [&visits](std::string_view text, int number) { visits(text, number); });
}

JournalLog ReadJournal(std::string_view bytes) {
  JournalLog log;
  ForEachJournalLineOf(bytes, {[&log](const JournalLine& line) { log.entries.push_back(line); },
                               [&log](const DamagedLine& d) { log.damaged.push_back(d); }});
  return log;
}

// Folds the filter's values once, ahead of the comparisons with many entries.
JournalSelection::JournalSelection(const JournalFilter& filter) : test_(filter.test) {
  // What a teacher types matches Latin and Cyrillic letters in either case.
  auto folded = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string>(UpperCaseLetters(*text)) : std::nullopt;
  };
  if (filter.group) group_ = GroupKey(*filter.group);
  surname_ = folded(filter.surname);
  // Reduced to the file name, so "banks/a.dat" selects lines that name "a.dat".
  if (filter.bank) bank_ = std::filesystem::path(*filter.bank).filename().string();
}

// A criterion that is not set lets the entry pass. Group and surname are folded on the entry's
// side as well, to match what the constructor stored.
bool JournalSelection::Matches(const JournalEntry& e) const {
  if (test_ && e.test != *test_) return false;
  if (group_ && keys_.Of(e.group) != *group_) return false;
  if (surname_ && UpperCaseLetters(e.surname) != *surname_) return false;
  return !bank_ || e.bank == *bank_;
}

// Copies the matching entries in their order in the journal; their line numbers are not kept.
std::vector<JournalEntry> Filtered(const std::vector<JournalLine>& lines,
                                   const JournalFilter& filter) {
  const JournalSelection selection(filter);
  std::vector<JournalEntry> out;
  for (const auto& l : lines) {
    if (selection.Matches(l.entry)) out.push_back(l.entry);
  }
  return out;
}

}  // namespace exam::admin
