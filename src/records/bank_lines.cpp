/*
 * Pads bank lines with spaces for storing, and cuts or fills answer lines to one fixed width.
 */
#include "records/bank_lines.h"

namespace exam {

std::string StoredQuestionLine(std::string_view line) {
  std::string stored = " ";
  stored += line;
  stored += ' ';
  return stored;
}

std::string StoredAnswerLine(std::string_view line) {
  std::string stored = " ";
  // The leading space takes one column, leaving 67 for the text.
  stored += line.substr(0, kAnswerWidth - 1);
  stored.resize(kAnswerWidth, ' ');
  return stored;
}

}  // namespace exam
