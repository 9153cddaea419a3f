#include "admin/journal/damage_reasons.h"

#include <regex>
#include <string_view>

#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// Every reason results_reader.cpp gives, as it words it.
constexpr const char* kReasons[] = {
    TrLater("too short for a record"),
    TrLater("the surname runs past column 20"),
    TrLater("the study group runs past column 29"),
    TrLater("no mark in column 33"),
    TrLater("no \"(К/р N\" in column 40"),
    TrLater("the test number is not written as \"(К/р N 3)\""),
    TrLater("the test number is not a number from 1 up"),
    TrLater("the date does not begin in column 50"),
    TrLater("the date is not written as mm-dd-yyyy"),
    TrLater("nothing readable after the mark"),
    TrLater("text after a mark that runs past column 39"),
    TrLater("the mark runs past column 39 and the next line does not go on with the test and "
            "the date"),
    TrLater("longer than any line of a record (59 characters)"),
};

constexpr std::string_view kMarkBefore = "the mark \"";
constexpr std::string_view kMarkAfter = "\" is not a number";

}  // namespace

std::string TranslatedDamageReason(const std::string& reason) {
  for (const char* known : kReasons) {
    if (reason == known) return Tr(known);
  }
  const std::string_view r = reason;
  if (r.starts_with(kMarkBefore) && r.ends_with(kMarkAfter) &&
      r.size() >= kMarkBefore.size() + kMarkAfter.size()) {
    const std::string mark(
        r.substr(kMarkBefore.size(), r.size() - kMarkBefore.size() - kMarkAfter.size()));
    return Fill(Tr("the mark \"{1}\" is not a number"), {mark});
  }
  return reason;
}

// The journal's reasons name a member ("seconds"), perhaps after the
// question ("question 3: ..."); the member names stay as they are.
std::string TranslatedJournalReason(const std::string& reason) {
  static const std::regex question("question (\\d+): (.*)");
  static const std::regex absent("no (\"[^\"]+\")");
  static const std::regex kind("(\"[^\"]+\") is not (a number|a string|an array|a whole number)");
  static const std::regex range("(\"[^\"]+\") is not a whole number from (-?\\d+) to (-?\\d+)");
  static const std::regex between("(\"[^\"]+\") is not from (-?[\\d.]+) to (-?[\\d.]+)");
  static const std::regex sum("(\"[^\"]+\") is not the sum of the scores, capped at ([\\d.]+)");
  static const std::regex unanswered("(\"[^\"]+\") is not 0 for a question without an answer");
  static const std::regex count("(\"[^\"]+\") holds (\\d+) questions, not (\\d+)");
  std::smatch m;
  if (std::regex_match(reason, m, question)) {
    return Fill(Tr("question {1}: {2}"), {m[1], TranslatedJournalReason(m[2])});
  }
  if (reason == "not a JSON line") return Tr("not a JSON line");
  if (reason == "longer than any journal line (4096 bytes)") {
    return Tr("longer than any journal line (4096 bytes)");
  }
  if (reason == "not a JSON object") return Tr("not a JSON object");
  if (reason == "not an object") return Tr("not an object");
  if (reason == "\"bank_sha256\" is not 64 hexadecimal digits") {
    return Fill(Tr("{1} is not 64 hexadecimal digits"), {"\"bank_sha256\""});
  }
  if (reason == "\"end\" is not answer, esc or timeout") {
    return Fill(Tr("{1} is not answer, esc or timeout"), {"\"end\""});
  }
  if (reason == "the answer does not agree with how the question ended") {
    return Tr("the answer does not agree with how the question ended");
  }
  if (std::regex_match(reason, m, absent)) return Fill(Tr("no {1}"), {m[1]});
  if (std::regex_match(reason, m, range)) {
    return Fill(Tr("{1} is not a whole number from {2} to {3}"), {m[1], m[2], m[3]});
  }
  if (std::regex_match(reason, m, kind)) {
    const std::string what = m[2];
    const char* pattern = what == "a number"   ? TrLater("{1} is not a number")
                          : what == "a string" ? TrLater("{1} is not a string")
                          : what == "an array" ? TrLater("{1} is not an array")
                                               : TrLater("{1} is not a whole number");
    return Fill(Tr(pattern), {m[1]});
  }
  if (std::regex_match(reason, m, between)) {
    return Fill(Tr("{1} is not from {2} to {3}"), {m[1], m[2], m[3]});
  }
  if (std::regex_match(reason, m, sum)) {
    return Fill(Tr("{1} is not the sum of the scores, capped at {2}"), {m[1], m[2]});
  }
  if (std::regex_match(reason, m, unanswered)) {
    return Fill(Tr("{1} is not 0 for a question without an answer"), {m[1]});
  }
  if (std::regex_match(reason, m, count)) {
    return Fill(TrN("{1} holds {2} question, not {3}", "{1} holds {2} questions, not {3}",
                    std::stoul(m[2])),
                {m[1], m[2], m[3]});
  }
  return reason;
}

}  // namespace exam::admin
