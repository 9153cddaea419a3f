// Reading the journal's lines back, for examctl and the tests.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "records/answer_journal.h"
#include "records/bank_format.h"

namespace exam {
namespace {

using nlohmann::json;

// What the station can write whatever the bank: an answer's value and a
// question's weight are each a byte decoded to -2 ... 5.96875, so a score
// (value x weight) lies within these bounds, and the mark is the five
// scores' sum, capped at 5.
constexpr double kLowestFactor = (0.0 - ValueOffset) / ValueDivisor;
constexpr double kHighestFactor = (255.0 - ValueOffset) / ValueDivisor;
// The lowest product pairs the lowest factor with the highest one: -2 x 5.96875 = -11.9375. Two
// lowest factors would multiply to +4.
constexpr double kLowestScore = kLowestFactor * kHighestFactor;
constexpr double kHighestScore = kHighestFactor * kHighestFactor;
constexpr double kHighestMark = kMarkCap;
// The cap works from above alone, so the lowest mark is the whole sum: five times -11.9375, or
// -59.6875.
constexpr double kLowestMark = kTestQuestions * kLowestScore;
// The journal writes each number to 7 significant digits: 35.6279296875
// as 35.62793. Sums of such numbers agree within this.
constexpr double kRounding = 1e-4;

// Uses the journal's own 7 significant digits, so a bound in an error message reads like the
// numbers in the line.
std::string Shown(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", x);
  return text;
}

// Both ends are widened by kRounding, because a value at a bound may have been rounded just past
// it when written. NaN fails both comparisons and is refused.
bool Within(double x, double low, double high) {
  return x >= low - kRounding && x <= high + kRounding;
}

// Compares with what AnswerEndName gives, so names are not spelled a second time here. An
// enumerator left out of this list would have its name refused as unknown.
std::optional<AnswerEnd> AnswerEndNamed(std::string_view name) {
  for (const AnswerEnd end : {AnswerEnd::Answer, AnswerEnd::Esc, AnswerEnd::Timeout}) {
    if (AnswerEndName(end) == name) return end;
  }
  return std::nullopt;
}

// Reading one object's members, with the first problem kept.
class Members {
 public:
  // Keeps references, so the JSON object and the error must outlive the reader. Readers given the
  // same error share one failure state; question is 0 for the line's own members and counts from 1
  // for its questions.
  Members(const json& object, int question, JournalError& error)
      : object_(object), question_(question), error_(error) {}

  // Once a problem is recorded this returns null without looking, so callers can make several
  // reads in a row and test Failed() once. number_float stands for a number of any kind, so an
  // integer 3 passes too; other types must match exactly.
  const json* Get(const char* key, json::value_t type) {
    if (Failed()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end()) return Fail(JournalFault::Missing, key);
    const bool number = type == json::value_t::number_float;
    if (number ? !it->is_number() : it->type() != type) {
      return Fail(number                          ? JournalFault::NotANumber
                  : type == json::value_t::string ? JournalFault::NotAString
                                                  : JournalFault::NotAnArray,
                  key);
    }
    return &*it;
  }

  std::string String(const char* key) {
    const json* v = Get(key, json::value_t::string);
    return v ? v->get<std::string>() : std::string();
  }

  // The 0 returned on failure looks like a real 0, so test Failed() before relying on it.
  double Number(const char* key) {
    const json* v = Get(key, json::value_t::number_float);
    return v ? v->get<double>() : 0;
  }

  int Whole(const char* key, int low, int high) {
    const json* v = Get(key, json::value_t::number_float);
    if (v == nullptr) return 0;
    const double x = v->get<double>();
    // Tests the value, not its spelling: 3.0 passes as 3, while 3.5 is refused. The range test
    // must come before the cast, since converting a double that does not fit an int is undefined.
    if (x != std::floor(x) || x < low || x > high) {
      Fail(JournalFault::WholeNumberOutside, key, std::to_string(low), std::to_string(high));
      return 0;
    }
    return static_cast<int>(x);
  }

  bool Failed() const { return error_.fault != JournalFault::None; }

  // The first problem kept; key names the member it is about, if any.
  std::nullptr_t Fail(JournalFault fault, const char* key = nullptr, std::string first = {},
                      std::string second = {}) {
    // Later problems are dropped, so the error names the first one met in reading order.
    if (!Failed()) {
      error_ = JournalError{fault, question_, {}, {std::move(first), std::move(second)}};
      if (key != nullptr) error_.member.append("\"").append(key).append("\"");
    }
    return nullptr;
  }

 private:
  const json& object_;
  int question_;
  JournalError& error_;
};

// Takes the form Sha256Hex writes: exactly 64 digits, with upper-case letters refused.
bool IsSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::optional<JournalEntry> ParseJournalLine(std::string_view line, JournalError& error) {
  // Must come before any Members is used: a fault left from an earlier line would make every read
  // return empty.
  error = JournalError{};
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const json root = json::parse(line, nullptr, false);
  if (root.is_discarded()) {
    error.fault = JournalFault::NotJsonLine;
    return std::nullopt;
  }
  if (!root.is_object()) {
    error.fault = JournalFault::NotJsonObject;
    return std::nullopt;
  }
  JournalEntry entry;
  Members m(root, 0, error);
  entry.time = m.String("time");
  entry.surname = m.String("surname");
  entry.group = m.String("group");
  entry.test = m.Whole("test", 1, kJournalTests);
  entry.bank = m.String("bank");
  if (!m.Failed()) {
    // Looked up directly because two types are allowed: the member must be present, but null is
    // accepted and leaves entry.bankSha256 as it was.
    const auto sha = root.find("bank_sha256");
    if (sha == root.end()) {
      m.Fail(JournalFault::Missing, "bank_sha256");
    } else if (sha->is_string() && IsSha256(sha->get<std::string>())) {
      entry.bankSha256 = sha->get<std::string>();
    } else if (!sha->is_null()) {
      m.Fail(JournalFault::NotSha256, "bank_sha256");
    }
  }
  entry.mark = m.Number("mark");
  if (!m.Failed() && !Within(entry.mark, kLowestMark, kHighestMark)) {
    m.Fail(JournalFault::NumberOutside, "mark", Shown(kLowestMark), Shown(kHighestMark));
  }
  if (!m.Failed()) {
    // An optional member: when absent, entry.record keeps its default. When present it must be a
    // string equal to one of the three state names.
    if (const auto record = root.find("record"); record != root.end()) {
      bool known = false;
      for (const RecordState state :
           {RecordState::NotWritten, RecordState::Unconfirmed, RecordState::Abandoned}) {
        if (record->is_string() && record->get<std::string>() == RecordStateName(state)) {
          entry.record = state;
          known = true;
        }
      }
      if (!known) m.Fail(JournalFault::UnknownRecord, "record");
    }
  }
  if (!m.Failed()) {
    if (const auto resumed = root.find("resumed"); resumed != root.end()) {
      // A missing list is fine, but an empty one is refused. When this is false the loop runs over
      // an empty array, and the failure is reported below it.
      bool times = resumed->is_array() && !resumed->empty();
      for (const json& time : times ? *resumed : json::array()) {
        if (!time.is_string()) {
          times = false;
          break;
        }
        entry.resumed.push_back(time.get<std::string>());
      }
      if (!times) m.Fail(JournalFault::NotTimes, "resumed");
    }
  }
  if (!m.Failed()) {
    if (const auto factor = root.find("time_factor"); factor != root.end()) {
      const double x = factor->is_number() ? factor->get<double>() : 0;
      // Rounded rather than truncated: 1.15 * 100 comes out just under 115 in binary, and a plain
      // cast would give 114. The 1e-6 test then refuses factors finer than a hundredth, such as
      // 1.234, where 123.4 is 0.4 away from 123.
      const double percent = std::round(x * 100);
      if (!factor->is_number() || std::fabs(x * 100 - percent) > 1e-6 || percent < 100 ||
          percent > 300) {
        m.Fail(JournalFault::NotAFactor, "time_factor");
      } else {
        entry.timePercent = static_cast<int>(percent);
      }
    }
  }
  const json* questions = m.Get("questions", json::value_t::array);
  // An attempt abandoned unfinished holds the questions answered before it
  // ended.
  const bool abandoned = entry.record == RecordState::Abandoned;
  // questions is null after any earlier failure. An abandoned attempt may hold from none up to
  // kTestQuestions entries; any other must hold exactly that many.
  if (questions != nullptr &&
      (abandoned ? questions->size() > kTestQuestions : questions->size() != kTestQuestions)) {
    m.Fail(JournalFault::QuestionCount, "questions", std::to_string(questions->size()),
           std::to_string(kTestQuestions));
  }
  // Guards the dereference below: a null questions pointer always comes with a recorded failure.
  if (m.Failed()) return std::nullopt;
  int position = 0;
  for (const json& item : *questions) {
    ++position;
    // Built before the type test so that the failure carries the question's position in the list,
    // which is separate from its "number" member.
    Members q(item, position, error);
    if (!item.is_object()) {
      q.Fail(JournalFault::NotAnObject);
      return std::nullopt;
    }
    JournalQuestion asked;
    asked.number = q.Whole("number", 1, kJournalQuestionNumbers);
    asked.answer = q.Whole("answer", 0, kJournalAnswers);
    const std::string end = q.String("end");
    asked.seconds = q.Number("seconds");
    asked.score = q.Number("score");
    // One test covers the five reads above. It must precede the checks below, which would
    // otherwise judge the placeholder zeros and empty text.
    if (q.Failed()) return std::nullopt;
    const auto named = AnswerEndNamed(end);
    if (!named) {
      q.Fail(JournalFault::UnknownEnd, "end");
      return std::nullopt;
    }
    asked.end = *named;
    // Answer 0 means that none was given, so it must go with an end other than Answer, and a
    // nonzero answer with Answer. Either mismatch is refused.
    if ((asked.end == AnswerEnd::Answer) != (asked.answer != 0)) {
      q.Fail(JournalFault::AnswerDisagrees);
      return std::nullopt;
    }
    if (asked.seconds < 0 || asked.seconds > kJournalMaxSeconds) {
      q.Fail(JournalFault::NumberOutside, "seconds", "0", std::to_string(kJournalMaxSeconds));
      return std::nullopt;
    }
    if (asked.end != AnswerEnd::Answer && asked.score != 0) {
      q.Fail(JournalFault::ScoreWithoutAnswer, "score");
      return std::nullopt;
    }
    if (!Within(asked.score, kLowestScore, kHighestScore)) {
      q.Fail(JournalFault::NumberOutside, "score", Shown(kLowestScore), Shown(kHighestScore));
      return std::nullopt;
    }
    entry.questions.push_back(asked);
  }
  double sum = 0;
  for (const JournalQuestion& q : entry.questions) sum += q.score;
  // The cap applies to the sum, not to single scores: scores of 2, 1.5, 1, 1 and 0.5 add up to 6
  // and need a mark of 5. With no questions the sum is 0, so the mark must be 0 within rounding.
  if (std::fabs(entry.mark - std::min(sum, kHighestMark)) > kRounding) {
    m.Fail(JournalFault::NotTheSum, "mark", Shown(kHighestMark));
    return std::nullopt;
  }
  return entry;
}

// Applies ParseJournalLine's rules for marks and scores to an entry already in memory, so a change
// to those rules belongs in both places. Seconds and the number of questions are not looked at.
bool NumbersStationCouldWrite(const JournalEntry& entry) {
  if (!Within(entry.mark, kLowestMark, kHighestMark)) return false;
  double sum = 0;
  for (const JournalQuestion& q : entry.questions) {
    if (q.end != AnswerEnd::Answer && q.score != 0) return false;
    if (!Within(q.score, kLowestScore, kHighestScore)) return false;
    sum += q.score;
  }
  return std::fabs(entry.mark - std::min(sum, kHighestMark)) <= kRounding;
}

}  // namespace exam
