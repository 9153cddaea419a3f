// The words of every reason a line of the results file or the journal is
// damaged, from the codes the records' readers give.
#include "admin/journal/damage_reasons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace exam::admin {
namespace {

TEST(DamageReasonTest, EveryRecordFaultHasItsWords) {
  using F = RecordFault;
  // MarkNotANumber is the one fault here that carries a second value, the text found in the
  // record: "4,5" is put into the words between quotes. The others are told from the code alone.
  const std::vector<std::pair<RecordError, std::string>> cases = {
      {{F::TooShort}, "too short for a record"},
      {{F::SurnamePastColumn}, "the surname runs past column 20"},
      {{F::GroupPastColumn}, "the study group runs past column 29"},
      {{F::NoMark}, "no mark in column 33"},
      {{F::MarkNotANumber, "4,5"}, "the mark \"4,5\" is not a number"},
      {{F::NoTestMarker}, "no \"(К/р N\" in column 40"},
      {{F::TestNotWritten}, "the test number is not written as \"(К/р N 3)\""},
      {{F::TestNotANumber}, "the test number is not a number from 1 up"},
      {{F::DateNotInColumn}, "the date does not begin in column 50"},
      {{F::DateNotWritten}, "the date is not written as mm-dd-yyyy"},
      {{F::NothingAfterMark}, "nothing readable after the mark"},
      {{F::TextAfterLongMark}, "text after a mark that runs past column 39"},
      {{F::LongMarkNotContinued},
       "the mark runs past column 39 and the next line does not go on with the test and the date"},
      {{F::LineTooLong}, "longer than any line of a record (59 characters)"},
  };
  // The words are compared whole, so a change to a column number or a quote in them fails here.
  for (const auto& [error, words] : cases) EXPECT_EQ(DamageReason(error), words);
}

TEST(DamageReasonTest, EveryJournalFaultHasItsWords) {
  using F = JournalFault;
  // After the code come the question number, the key with its own quotes, and up to two figures as
  // strings. Question 0 stands for the whole line and adds nothing, while 5 puts "question 5: " in
  // front. Figures go in as given: {"0", "5"} ends as "from 0 to 5". For QuestionCount they are
  // the number found and the number wanted, and the first also picks the form of the noun: "1
  // question" but "4 questions".
  const std::vector<std::pair<JournalError, std::string>> cases = {
      {{F::NotJsonLine}, "not a JSON line"},
      {{F::NotJsonObject}, "not a JSON object"},
      {{F::NotAnObject, 5}, "question 5: not an object"},
      {{F::Missing, 0, "\"time\""}, "no \"time\""},
      {{F::NotANumber, 0, "\"test\""}, "\"test\" is not a number"},
      {{F::NotAString, 0, "\"bank\""}, "\"bank\" is not a string"},
      {{F::NotAnArray, 0, "\"questions\""}, "\"questions\" is not an array"},
      {{F::WholeNumberOutside, 1, "\"answer\"", {"0", "5"}},
       "question 1: \"answer\" is not a whole number from 0 to 5"},
      {{F::NumberOutside, 0, "\"mark\"", {"-59.6875", "5"}}, "\"mark\" is not from -59.6875 to 5"},
      {{F::NotSha256, 0, "\"bank_sha256\""}, "\"bank_sha256\" is not 64 hexadecimal digits"},
      {{F::UnknownEnd, 3, "\"end\""}, "question 3: \"end\" is not answer, esc or timeout"},
      {{F::UnknownRecord, 0, "\"record\""},
       "\"record\" is not \"not written\", \"unconfirmed\" or \"abandoned\""},
      {{F::AnswerDisagrees, 2},
       "question 2: the answer does not agree with how the question ended"},
      {{F::ScoreWithoutAnswer, 2, "\"score\""},
       "question 2: \"score\" is not 0 for a question without an answer"},
      {{F::NotTheSum, 0, "\"mark\"", {"5"}}, "\"mark\" is not the sum of the scores, capped at 5"},
      {{F::QuestionCount, 0, "\"questions\"", {"1", "5"}}, "\"questions\" holds 1 question, not 5"},
      {{F::QuestionCount, 0, "\"questions\"", {"4", "5"}},
       "\"questions\" holds 4 questions, not 5"},
      {{F::NotTimes, 0, "\"resumed\""}, "\"resumed\" is not a list of times"},
      {{F::NotAFactor, 0, "\"time_factor\""},
       "\"time_factor\" is not a time factor from 1 to 3 in hundredths"},
      {{F::LineTooLong}, "longer than any journal line (4096 bytes)"},
  };
  // No case is named on failure, since the expected words printed by EXPECT_EQ already tell which
  // one it was. A new fault needs its own row here, as nothing in the loop goes through the
  // enumeration itself.
  for (const auto& [error, words] : cases) EXPECT_EQ(DamageReason(error), words);
}

}  // namespace
}  // namespace exam::admin
