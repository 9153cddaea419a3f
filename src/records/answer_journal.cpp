#include "records/answer_journal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

// The journal's line as the station writes it; reading it back is in
// answer_journal_parse.cpp, which the station does not link.
namespace exam {
namespace {

using nlohmann::json;

constexpr std::string_view kEndNames[] = {"answer", "esc", "timeout"};

}  // namespace

std::string_view AnswerEndName(AnswerEnd end) { return kEndNames[static_cast<int>(end)]; }

std::string_view RecordStateName(RecordState record) {
  switch (record) {
    case RecordState::Written:
    case RecordState::WrittenCloseFailed:
      break;
    case RecordState::Unconfirmed:
      return "unconfirmed";
    case RecordState::NotWritten:
      return "not written";
    case RecordState::Abandoned:
      return "abandoned";
  }
  return {};
}

double RecordedNumber(float x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(x));
  return std::strtod(text, nullptr);
}

std::string IsoLocalTime(const WallTime& time) {
  std::tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_sec = time.second;
  local.tm_isdst = -1;
  // mktime finds the zone's offset in force at that moment (summer time
  // included) and leaves it in tm_gmtoff.
  std::mktime(&local);
  const long offset = local.tm_gmtoff;
  const long minutes = std::labs(offset) / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", time.year,
                time.month, time.day, time.hour, time.minute, time.second, offset < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

std::string FormatJournalLine(const JournalEntry& entry) {
  // ordered_json keeps the keys in the order they are set.
  using ordered = nlohmann::ordered_json;
  ordered questions = ordered::array();
  for (const JournalQuestion& q : entry.questions) {
    ordered item;
    item["number"] = q.number;
    item["answer"] = q.answer;
    item["end"] = std::string(AnswerEndName(q.end));
    // To a tenth, without the maths library (the station does not map it);
    // seconds are never negative.
    item["seconds"] = static_cast<double>(static_cast<long long>(q.seconds * 10 + 0.5)) / 10;
    item["score"] = q.score;
    questions.push_back(std::move(item));
  }
  ordered line;
  line["time"] = entry.time;
  line["surname"] = entry.surname;
  line["group"] = entry.group;
  line["test"] = entry.test;
  line["bank"] = entry.bank;
  line["bank_sha256"] = entry.bankSha256.empty() ? ordered() : ordered(entry.bankSha256);
  line["mark"] = entry.mark;
  if (const std::string_view record = RecordStateName(entry.record); !record.empty()) {
    line["record"] = std::string(record);
  }
  if (!entry.resumed.empty()) line["resumed"] = entry.resumed;
  if (entry.timePercent != 100) line["time_factor"] = entry.timePercent / 100.0;
  line["questions"] = std::move(questions);
  // Invalid UTF-8 (which the CP866 conversion never makes) is replaced
  // rather than thrown.
  return line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace exam
