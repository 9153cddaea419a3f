#include "admin/banks/key_checks.h"

#include <algorithm>
#include <array>
#include <map>

#include "admin/banks/layout.h"
#include "admin/banks/station_read.h"
#include "admin/core/number_format.h"
#include "admin/core/source_text.h"
#include "admin/core/text_case.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "records/bank_format.h"

namespace exam::admin {
namespace {

// The right answer may stand in one place in at most this share of the
// questions before students can guess it from there.
constexpr double kOnePlaceShare = 0.4;
// A list of question numbers in a message names at most these many.
constexpr std::size_t kNumbersNamed = 12;

// A text as students would compare it: case folded, blanks made single.
std::string Folded(std::string_view cp866) {
  // The text becomes UTF-8 first, because the folded result is later measured in UTF-8 characters.
  return UpperCaseLetters(CollapseBlanks(Cp866ToUtf8(cp866)));
}

// What the station shows of answer k (1 to 5): its two lines as it keeps
// them, one after the other.
std::string AnswerShown(const RawRecord& r, int k) {
  const auto kept = [](const std::string& line) {
    return std::string_view(line).substr(0, std::min(line.size(), kLineWidth));
  };
  std::string text(kept(r.AnswerLine[2 * k - 1]));
  text += ' ';
  text += kept(r.AnswerLine[2 * k]);
  return text;
}

// Characters, not bytes, so that Latin and Cyrillic answers compare fairly.
std::size_t Length(std::string_view utf8) { return Utf8Characters(utf8); }

// Fourteen numbers give the first twelve and then ", ..."; exactly twelve are written in full.
std::string Numbers(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size() && i < kNumbersNamed; ++i) {
    out += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
  }
  if (numbers.size() > kNumbersNamed) out += ", ...";
  return out;
}

// Index 0 of the arrays stays unused so that answer k sits at [k], as in RawRecord. best is empty
// when no answer earns more than zero and has several entries on a tie, so its size must be
// checked before front() is taken.
struct AnswerKey {
  std::array<float, kAnswersPerQuestion + 1> score{};  // value x weight, from answer 1
  float weight = 0;
  std::vector<int> best;  // the answers worth the most
  std::array<std::string, kAnswersPerQuestion + 1> folded;
};

AnswerKey KeyOf(const RawRecord& r) {
  AnswerKey key;
  key.weight = DecodeValue(r.WeightField);
  float top = 0;
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    key.score[k] = DecodeValue(r.ValueField[k]) * key.weight;
    key.folded[k] = Folded(AnswerShown(r, k));
    top = k == 1 ? key.score[k] : std::max(top, key.score[k]);
  }
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    // An exact comparison works because top is a copy of one of the scores. Weight 2 with values
    // 1, 1, .5, 0, 0 gives scores 2, 2, 1, 0, 0 and best {1, 2}.
    if (key.score[k] == top && top > 0) key.best.push_back(k);
  }
  return key;
}

// Holds references to the line index, the file name and the diagnostics, so all three must outlive
// it. The tallies below are filled by Question and read by Bank.
class KeyChecker {
 public:
  KeyChecker(const LineIndex& lines, const std::string& file, Diagnostics& diagnostics)
      : lines_(lines), file_(file), diagnostics_(diagnostics) {}

  void Question(const RawRecord& r, int number);
  void Bank(int askable);

 private:
  void Warning(std::size_t offset, const std::string& message) {
    diagnostics_.Warning(file_, lines_.LineOf(offset), message);
  }
  void RepeatedAnswers(const RawRecord& r, const AnswerKey& key, const std::string& name);
  void FullValue(const RawRecord& r, const AnswerKey& key, const std::string& name);

  const LineIndex& lines_;
  const std::string& file_;
  Diagnostics& diagnostics_;
  std::map<std::string, std::vector<int>> texts_;  // folded question text: its questions
  // Where the first question with each text begins, which gives the repeated-text warning its
  // line.
  std::map<std::string, std::size_t> textOffsets_;
  std::vector<int> longestRight_;  // questions whose one right answer is the longest
  int measured_ = 0;               // questions with one right answer and others to compare
  std::array<std::vector<int>, kAnswersPerQuestion + 1> rightAt_;  // by position
  int keyed_ = 0;  // questions with one right answer
};

void KeyChecker::RepeatedAnswers(const RawRecord& r, const AnswerKey& key,
                                 const std::string& name) {
  // Each pair is compared once, b after a, and the first match ends the search, so a question gets
  // at most one such warning, placed at the later answer. Blank answers are passed over, as they
  // show no text to repeat.
  for (int a = 1; a <= kAnswersPerQuestion; ++a) {
    if (key.folded[a].empty()) continue;
    for (int b = a + 1; b <= kAnswersPerQuestion; ++b) {
      if (key.folded[b] != key.folded[a]) continue;
      Warning(r.AnswerLineOffset[2 * b - 1],
              Fill(Tr("{1}: answers {2} and {3} read the same (case and spaces aside); students "
                      "see the same answer twice: make them differ"),
                   {name, std::to_string(a), std::to_string(b)}));
      return;
    }
  }
}

void KeyChecker::FullValue(const RawRecord& r, const AnswerKey& key, const std::string& name) {
  if (key.weight <= 0 || key.best.empty()) return;  // "earns nothing" is warned of already
  std::vector<int> full;
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    // This looks at the value alone, without the weight: value 1 earns the whole weight, whatever
    // that is.
    if (DecodeValue(r.ValueField[k]) == 1) full.push_back(k);
  }
  if (full.empty()) {
    // With weight 2 and a best value of .5, the message says that the best earns 1 of its weight
    // 2.
    Warning(r.ValueFieldOffset[1],
            Fill(Tr("{1}: no answer is worth the question's full value (value 1); the best "
                    "earns {2} of its weight {3}: give the right answer the value 1 (\"60\")"),
                 {name, DecimalText(key.score[key.best.front()]), DecimalText(key.weight)}));
  } else if (full.size() > 1) {
    // The warning stands at the second full-value answer, the first one too many.
    Warning(r.ValueFieldOffset[full[1]],
            Fill(Tr("{1}: answers {2} are each worth the question's full value; keep one right "
                    "answer, or make the others partly right"),
                 {name, Numbers(full)}));
  }
}

void KeyChecker::Question(const RawRecord& r, int number) {
  const std::string name = Fill(Tr("question {1}"), {std::to_string(number)});
  const AnswerKey key = KeyOf(r);
  RepeatedAnswers(r, key, name);
  FullValue(r, key, name);

  std::string text;
  // Joining the lines with spaces lets the same words, broken at other places, compare equal.
  for (int l = 1; l <= kQuestionLines; ++l) text += r.QuestionLine[l] + " ";
  const std::string folded = Folded(text);
  if (!folded.empty()) {
    // Texts are gathered before the return below, so a question without a single best answer still
    // counts as a repeat. The emplace that follows keeps the offset of the first question with the
    // text.
    texts_[folded].push_back(number);
    textOffsets_.emplace(folded, r.QuestionLineOffset[1]);
  }

  if (key.best.size() != 1) return;
  const int right = key.best.front();
  ++keyed_;
  rightAt_[static_cast<std::size_t>(right)].push_back(number);
  std::size_t longest = 0;
  int longestCount = 0;
  int others = 0;
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    const std::size_t length = Length(key.folded[k]);
    if (length == 0) continue;
    if (k != right) ++others;
    // A longer answer restarts the count and an equal one adds to it. With lengths 12, 30 and 30
    // the count ends at 2, so a right answer of 30 characters does not stand out.
    if (length > longest) {
      longest = length;
      longestCount = 1;
    } else if (length == longest) {
      ++longestCount;
    }
  }
  // A right answer with no other text beside it is counted by place but not by length, so the two
  // warnings may name different totals.
  if (others == 0) return;
  ++measured_;
  if (longestCount == 1 && Length(key.folded[right]) == longest) longestRight_.push_back(number);
}

void KeyChecker::Bank(int askable) {
  for (const auto& [text, numbers] : texts_) {
    if (numbers.size() < 2) continue;
    Warning(textOffsets_.at(text),
            Fill(Tr("questions {1} have the same text (case and spaces aside); a student may be "
                    "asked the same thing twice: reword or remove all but one"),
                 {Numbers(numbers)}));
  }
  // More than half is needed: 4 of 8 stays quiet, 5 of 8 warns.
  if (measured_ > 0 && static_cast<int>(longestRight_.size()) * 2 > measured_) {
    diagnostics_.Warning(
        file_, 0,
        Fill(Tr("the right answer is the longest in {1} of {2} questions ({3}), so students can "
                "pick it by its length: lengthen some of the wrong answers"),
             {std::to_string(longestRight_.size()), std::to_string(measured_),
              Numbers(longestRight_)}));
  }
  for (int k = 1; k <= kAnswersPerQuestion; ++k) {
    // Each place is tested by itself. Of 10 questions with one right answer, 4 in the same place
    // stay quiet and 5 warn.
    const auto& at = rightAt_[static_cast<std::size_t>(k)];
    if (keyed_ == 0 || askable == 0 ||
        static_cast<double>(at.size()) <= kOnePlaceShare * static_cast<double>(keyed_)) {
      continue;
    }
    diagnostics_.Warning(
        file_, 0,
        Fill(Tr("the right answer stands in place {1} in {2} of {3} questions ({4}), so students "
                "can guess it from there: reorder the answers, or build the bank again with "
                "--shuffle-answers"),
             {std::to_string(k), std::to_string(at.size()), std::to_string(keyed_), Numbers(at)}));
  }
}

}  // namespace

void CheckAnswerKeys(const std::vector<RawRecord>& records, const LineIndex& lines,
                     const std::string& fileName, Diagnostics& diagnostics) {
  KeyChecker checker(lines, fileName, diagnostics);
  // Without records this is -1: the loop does not run and Bank finds its tallies empty.
  const int askable = static_cast<int>(records.size()) - 1;
  for (int p = 1; p <= askable; ++p) checker.Question(records[static_cast<std::size_t>(p - 1)], p);
  checker.Bank(askable);
}

void CheckAnswerKeys(std::string_view bytes, const std::string& fileName,
                     Diagnostics& diagnostics) {
  const StationBankReading reading = ReadBankAsStation(std::string(bytes));
  if (reading.readFailed || reading.scan.Records.size() < static_cast<std::size_t>(kMinQuestions)) {
    return;
  }
  // The temporary LineIndex lives until this call returns, as long as the checker's reference to
  // it is used.
  CheckAnswerKeys(reading.scan.Records, LineIndex(bytes), fileName, diagnostics);
}

}  // namespace exam::admin
