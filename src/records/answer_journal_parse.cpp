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
constexpr double kLowestScore = kLowestFactor * kHighestFactor;
constexpr double kHighestScore = kHighestFactor * kHighestFactor;
constexpr double kHighestMark = kMarkCap;
constexpr double kLowestMark = kTestQuestions * kLowestScore;
// The journal writes each number to 7 significant digits: 35.6279296875
// as 35.62793. Sums of such numbers agree within this.
constexpr double kRounding = 1e-4;

std::string Shown(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", x);
  return text;
}

bool Within(double x, double low, double high) {
  return x >= low - kRounding && x <= high + kRounding;
}

std::optional<AnswerEnd> AnswerEndNamed(std::string_view name) {
  for (const AnswerEnd end : {AnswerEnd::Answer, AnswerEnd::Esc, AnswerEnd::Timeout}) {
    if (AnswerEndName(end) == name) return end;
  }
  return std::nullopt;
}

// Reading one object's members, with the first problem kept.
class Members {
 public:
  Members(const json& object, std::string where, std::string& error)
      : object_(object), where_(std::move(where)), error_(error) {}

  const json* Get(const char* key, json::value_t type) {
    if (!error_.empty()) return nullptr;
    const auto it = object_.find(key);
    if (it == object_.end()) return Fail(std::string("no \"") + key + "\"");
    const bool number = type == json::value_t::number_float;
    if (number ? !it->is_number() : it->type() != type) {
      return Fail(std::string("\"") + key + "\" is not " +
                  (number                          ? "a number"
                   : type == json::value_t::string ? "a string"
                   : type == json::value_t::array  ? "an array"
                                                   : "a whole number"));
    }
    return &*it;
  }

  std::string String(const char* key) {
    const json* v = Get(key, json::value_t::string);
    return v ? v->get<std::string>() : std::string();
  }

  double Number(const char* key) {
    const json* v = Get(key, json::value_t::number_float);
    return v ? v->get<double>() : 0;
  }

  int Whole(const char* key, int low, int high) {
    const json* v = Get(key, json::value_t::number_float);
    if (v == nullptr) return 0;
    const double x = v->get<double>();
    if (x != std::floor(x) || x < low || x > high) {
      Fail("\"" + std::string(key) + "\" is not a whole number from " + std::to_string(low) +
           " to " + std::to_string(high));
      return 0;
    }
    return static_cast<int>(x);
  }

  std::nullptr_t Fail(const std::string& what) {
    if (error_.empty()) error_ = where_ + what;
    return nullptr;
  }

 private:
  const json& object_;
  std::string where_;
  std::string& error_;
};

bool IsSha256(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::optional<JournalEntry> ParseJournalLine(std::string_view line, std::string& error) {
  error.clear();
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const json root = json::parse(line, nullptr, false);
  if (root.is_discarded()) {
    error = "not a JSON line";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  JournalEntry entry;
  Members m(root, "", error);
  entry.time = m.String("time");
  entry.surname = m.String("surname");
  entry.group = m.String("group");
  entry.test = m.Whole("test", 1, kJournalTests);
  entry.bank = m.String("bank");
  if (error.empty()) {
    const auto sha = root.find("bank_sha256");
    if (sha == root.end()) {
      m.Fail("no \"bank_sha256\"");
    } else if (sha->is_string() && IsSha256(sha->get<std::string>())) {
      entry.bankSha256 = sha->get<std::string>();
    } else if (!sha->is_null()) {
      m.Fail("\"bank_sha256\" is not 64 hexadecimal digits");
    }
  }
  entry.mark = m.Number("mark");
  if (error.empty() && !Within(entry.mark, kLowestMark, kHighestMark)) {
    m.Fail("\"mark\" is not from " + Shown(kLowestMark) + " to " + Shown(kHighestMark));
  }
  if (error.empty()) {
    if (const auto record = root.find("record"); record != root.end()) {
      bool known = false;
      for (const RecordState state :
           {RecordState::NotWritten, RecordState::Unconfirmed, RecordState::Abandoned}) {
        if (record->is_string() && record->get<std::string>() == RecordStateName(state)) {
          entry.record = state;
          known = true;
        }
      }
      if (!known) {
        m.Fail("\"record\" is not \"not written\", \"unconfirmed\" or \"abandoned\"");
      }
    }
  }
  if (error.empty()) {
    if (const auto resumed = root.find("resumed"); resumed != root.end()) {
      if (!resumed->is_array() || resumed->empty()) {
        m.Fail("\"resumed\" is not a list of times");
      } else {
        for (const json& time : *resumed) {
          if (!time.is_string()) {
            m.Fail("\"resumed\" is not a list of times");
            break;
          }
          entry.resumed.push_back(time.get<std::string>());
        }
      }
    }
  }
  if (error.empty()) {
    if (const auto factor = root.find("time_factor"); factor != root.end()) {
      const double x = factor->is_number() ? factor->get<double>() : 0;
      const double percent = std::round(x * 100);
      if (!factor->is_number() || std::fabs(x * 100 - percent) > 1e-6 || percent < 100 ||
          percent > 300) {
        m.Fail("\"time_factor\" is not from 1 to 3 in hundredths");
      } else {
        entry.timePercent = static_cast<int>(percent);
      }
    }
  }
  const json* questions = m.Get("questions", json::value_t::array);
  const bool abandoned = entry.record == RecordState::Abandoned;
  if (questions != nullptr && abandoned && questions->size() > kTestQuestions) {
    m.Fail("\"questions\" holds " + std::to_string(questions->size()) + " questions, more than " +
           std::to_string(kTestQuestions));
  } else if (questions != nullptr && !abandoned && questions->size() != kTestQuestions) {
    m.Fail("\"questions\" holds " + std::to_string(questions->size()) + " questions, not " +
           std::to_string(kTestQuestions));
  }
  if (!error.empty()) return std::nullopt;
  int position = 0;
  for (const json& item : *questions) {
    ++position;
    const std::string where = "question " + std::to_string(position) + ": ";
    if (!item.is_object()) {
      error = where + "not an object";
      return std::nullopt;
    }
    Members q(item, where, error);
    JournalQuestion asked;
    asked.number = q.Whole("number", 1, kJournalQuestionNumbers);
    asked.answer = q.Whole("answer", 0, kJournalAnswers);
    const std::string end = q.String("end");
    asked.seconds = q.Number("seconds");
    asked.score = q.Number("score");
    if (!error.empty()) return std::nullopt;
    const auto named = AnswerEndNamed(end);
    if (!named) {
      error = where + "\"end\" is not answer, esc or timeout";
      return std::nullopt;
    }
    asked.end = *named;
    if ((asked.end == AnswerEnd::Answer) != (asked.answer != 0)) {
      error = where + "the answer does not agree with how the question ended";
      return std::nullopt;
    }
    if (asked.seconds < 0 || asked.seconds > kJournalMaxSeconds) {
      error = where + "\"seconds\" is not from 0 to " + std::to_string(kJournalMaxSeconds);
      return std::nullopt;
    }
    if (asked.end != AnswerEnd::Answer && asked.score != 0) {
      error = where + "\"score\" is not 0 for a question without an answer";
      return std::nullopt;
    }
    if (!Within(asked.score, kLowestScore, kHighestScore)) {
      error =
          where + "\"score\" is not from " + Shown(kLowestScore) + " to " + Shown(kHighestScore);
      return std::nullopt;
    }
    entry.questions.push_back(asked);
  }
  double sum = 0;
  for (const JournalQuestion& q : entry.questions) sum += q.score;
  if (std::fabs(entry.mark - std::min(sum, kHighestMark)) > kRounding) {
    error = "\"mark\" is not the sum of the scores, capped at " + Shown(kHighestMark);
    return std::nullopt;
  }
  return entry;
}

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
