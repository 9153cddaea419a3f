/*
 * Turns the fault codes of the two line readers into sentences in the user's language. Both
 * DamageReason functions use the code as an index into a table, translate the words found there
 * and fill in the values the error carries. The static_asserts tie the tables to the enumerations
 * at compile time, so that a lookup needs no search and no bounds check for the codes listed.
 */
#include "admin/journal/damage_reasons.h"

#include <array>
#include <cstddef>

#include "admin/core/translation.h"

namespace exam::admin {
namespace {

// A row has either words or counted. With both unset, as for JournalFault::None, there is nothing
// to translate and the row must not be looked up for its text.
template <typename Fault>
struct Words {
  Fault fault;
  const char* words;
  CountedText counted{};  // words with a count, the first number, in place of words
};

// Each code's words, in the order of the codes; {1} is the mark.
constexpr std::array<Words<RecordFault>, 15> kRecordWords = {{
    {RecordFault::Blank, TrLater("a blank line")},
    {RecordFault::TooShort, TrLater("too short for a record")},
    {RecordFault::SurnamePastColumn, TrLater("the surname runs past column 20")},
    {RecordFault::GroupPastColumn, TrLater("the study group runs past column 29")},
    {RecordFault::NoMark, TrLater("no mark in column 33")},
    {RecordFault::MarkNotANumber, TrLater("the mark \"{1}\" is not a number")},
    {RecordFault::NoTestMarker, TrLater("no \"(К/р N\" in column 40")},
    {RecordFault::TestNotWritten, TrLater("the test number is not written as \"(К/р N 3)\"")},
    {RecordFault::TestNotANumber, TrLater("the test number is not a number from 1 up")},
    {RecordFault::DateNotInColumn, TrLater("the date does not begin in column 50")},
    {RecordFault::DateNotWritten, TrLater("the date is not written as mm-dd-yyyy")},
    {RecordFault::NothingAfterMark, TrLater("nothing readable after the mark")},
    {RecordFault::TextAfterLongMark, TrLater("text after a mark that runs past column 39")},
    {RecordFault::LongMarkNotContinued,
     TrLater("the mark runs past column 39 and the next line does not go on with the test and "
             "the date")},
    {RecordFault::LineTooLong, TrLater("longer than any line of a record (59 characters)")},
}};
// The length is spelled out inside a translatable string, so a new limit means new words and new
// translations as well.
static_assert(kLongestResultLine == 59, "the words of LineTooLong name the length");

// {1} is the member, {2} and {3} the numbers.
constexpr std::array<Words<JournalFault>, 20> kJournalWords = {{
    {JournalFault::None, nullptr},
    {JournalFault::NotJsonLine, TrLater("not a JSON line")},
    {JournalFault::NotJsonObject, TrLater("not a JSON object")},
    {JournalFault::NotAnObject, TrLater("not an object")},
    {JournalFault::Missing, TrLater("no {1}")},
    {JournalFault::NotANumber, TrLater("{1} is not a number")},
    {JournalFault::NotAString, TrLater("{1} is not a string")},
    {JournalFault::NotAnArray, TrLater("{1} is not an array")},
    {JournalFault::WholeNumberOutside, TrLater("{1} is not a whole number from {2} to {3}")},
    {JournalFault::NumberOutside, TrLater("{1} is not from {2} to {3}")},
    {JournalFault::NotSha256, TrLater("{1} is not 64 hexadecimal digits")},
    {JournalFault::UnknownEnd, TrLater("{1} is not answer, esc or timeout")},
    {JournalFault::UnknownRecord,
     TrLater("{1} is not \"not written\", \"unconfirmed\" or \"abandoned\"")},
    {JournalFault::AnswerDisagrees,
     TrLater("the answer does not agree with how the question ended")},
    {JournalFault::ScoreWithoutAnswer, TrLater("{1} is not 0 for a question without an answer")},
    {JournalFault::NotTheSum, TrLater("{1} is not the sum of the scores, capped at {2}")},
    {JournalFault::QuestionCount, nullptr,
     TrNLater("{1} holds {2} question, not {3}", "{1} holds {2} questions, not {3}")},
    {JournalFault::NotTimes, TrLater("{1} is not a list of times")},
    {JournalFault::NotAFactor, TrLater("{1} is not a time factor from 1 to 3 in hundredths")},
    {JournalFault::LineTooLong, TrLater("longer than any journal line (4096 bytes)")},
}};
static_assert(kLongestJournalLine == 4096, "the words of LineTooLong name the length");

// The table in the order of the codes: a code's words are at its value.
template <typename Fault, std::size_t N>
constexpr bool InOrder(const std::array<Words<Fault>, N>& table) {
  // A row left out of the initialiser is caught too: the array fills the gap at its end with
  // zeroed rows, whose code 0 does not match their index.
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(table[i].fault) != i) return false;
  }
  return true;
}
static_assert(InOrder(kRecordWords) && InOrder(kJournalWords));
// InOrder sees just the rows that exist; this compares their number with the last code. It works
// as long as LineTooLong stays last in its enumeration, so new codes belong before it, with their
// row at the same place.
static_assert(kRecordWords.size() == static_cast<std::size_t>(RecordFault::LineTooLong) + 1);
static_assert(kJournalWords.size() == static_cast<std::size_t>(JournalFault::LineTooLong) + 1);

// The words in the user's language, for the count when they have one.
template <typename Fault>
const char* Translated(const Words<Fault>& w, const std::string& count) {
  // Plain words need no count, and count may then be something other than a number. Past this line
  // it must begin with decimal digits, as std::stoul throws otherwise.
  if (w.counted.singular == nullptr) return Tr(w.words);
  // The count picks the form: 1 gives "{1} holds {2} question, not {3}" in English, 9 the form
  // with "questions". Other languages may have more forms than two, which is why the choice is
  // left to TrN.
  return TrN(w.counted.singular, w.counted.plural, std::stoul(count));
}

}  // namespace

// The mark is passed for whatever fault it is, though few of the words have a place for it.
std::string DamageReason(const RecordError& error) {
  const auto& w = kRecordWords[static_cast<std::size_t>(error.fault)];
  return Fill(Tr(w.words), {error.mark});
}

std::string DamageReason(const JournalError& error) {
  // Has to come before the lookup, since the row for None has a null pointer for words.
  if (error.fault == JournalFault::None) return {};
  const auto& w = kJournalWords[static_cast<std::size_t>(error.fault)];
  // numbers[0] is used twice, to choose the plural form and as the text for {2}. For
  // WholeNumberOutside the member "test" with "1" and "9" gives "test is not a whole number from 1
  // to 9".
  const std::string reason =
      Fill(Translated(w, error.numbers[0]), {error.member, error.numbers[0], error.numbers[1]});
  // Question 0 means that the fault is not tied to one question. Otherwise the finished reason
  // goes as {2} into a second pattern, as in "question 3: no score", so a translation can arrange
  // the two parts as it needs.
  if (error.question == 0) return reason;
  return Fill(Tr("question {1}: {2}"), {std::to_string(error.question), reason});
}

}  // namespace exam::admin
