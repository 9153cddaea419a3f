// A question source as the parsers hand it to the bank writer, whatever
// format it was written in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "admin/core/diagnostics.h"

namespace exam::admin {

struct SourceAnswer {
  // UTF-8. Runs of blanks are single spaces; a '\n' is a line break the
  // author asked for, which turns wrapping off for this text.
  std::string text;
  double percent = 0;  // the share of the question's weight it earns: 100 is all
  int line = 0;        // where it stands in the source
};

struct SourceQuestion {
  std::string text;  // UTF-8, as SourceAnswer::text
  std::vector<SourceAnswer> answers;
  double weight = 1;
  int weightLine = 0;  // where the weight was set; 0 when it is the default
  int line = 0;        // where the question begins
  // How messages name it: the title the source gives it (GIFT's ::title::,
  // Moodle XML's <name>), UTF-8, or else its place among the source's
  // questions, those skipped for their type or their mistakes counted too;
  // 0 when nobody counted.
  std::string title;
  int ordinal = 0;
  // The pictures its texts show (see HtmlToText), by name: a bank holds
  // text only, so the station asks it without them.
  std::vector<std::string> pictures;
};

struct SourceBank {
  std::vector<SourceQuestion> questions;
  int lastLine = 0;  // the source's last line, for messages about the whole bank
  // The questions of types a bank cannot hold (true/false, matching, ...)
  // that the parser skipped, counted by type (the words for a message,
  // UTF-8, in the user's language), in the order first met.
  std::vector<std::pair<std::string, int>> otherTypes;
};

// Counts one more question of that type in bank.otherTypes.
void CountOtherType(SourceBank& bank, const std::string& type);

// A question a parser skips for its type, held to the end of the source so
// that many of one type make one line.
struct SkippedQuestion {
  int line = 0;         // where it begins
  std::string message;  // said when it is the only one of its type
  std::string type;     // the type's words, as bank.otherTypes counts them
  std::string id;       // as QuestionId names it
  std::string advice;   // what to do about several of the type; may be empty
};

// Counts it in bank.otherTypes and holds it in skipped.
void SkipQuestion(SourceBank& bank, std::vector<SkippedQuestion>& skipped, SkippedQuestion q);

// Warns of the skipped questions: a type met once with the question's own
// message, several of one type in one line that lists them.
void SaySkipped(const std::vector<SkippedQuestion>& skipped, const std::string& file,
                Diagnostics& diagnostics);

// All the questions of bank.otherTypes.
int OtherTypeCount(const SourceBank& bank);

}  // namespace exam::admin
