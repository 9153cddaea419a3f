// A question source as the parsers hand it to the bank writer, whatever
// format it was written in.
#pragma once

#include <string>
#include <vector>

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
};

struct SourceBank {
  std::vector<SourceQuestion> questions;
  int lastLine = 0;  // the source's last line, for messages about the whole bank
};

}  // namespace exam::admin
