// Item analysis over the answer journal: for each question of each test,
// how often it was asked, how well it went, whether it separates strong
// students from weak ones, and which answers were chosen.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "admin/journal/bank_key.h"
#include "admin/results/answer_statistics.h"
#include "admin/results/test_statistics.h"
#include "records/answer_journal.h"

namespace exam::admin {

inline constexpr int kReliableAttempts = 10;
// Below this many times asked a question's figures are marked uncertain.
inline constexpr int kCertainAsked = 20;

enum class ItemFlag {
  NobodyRight,              // no attempt earned the best score
  EverybodyRight,           // every attempt earned it
  NegativeDiscrimination,   // the strong students did worse on it than the weak
  DistractorNeverChosen,    // answers: the wrong answers nobody chose
  PartlyRightNeverChosen,   // answers: those scoring less than the best but more than 0
  RightLessThanDistractor,  // answers: the wrong answers chosen more often than a right one
  FewAttempts,              // fewer than kReliableAttempts: the figures are not reliable yet
};

struct FlagNote {
  ItemFlag flag;
  std::vector<int> answers;  // the answers it is about, when any
};

struct ItemFigures {
  int number = 0;    // in the bank
  std::string text;  // UTF-8, when the bank is at hand
  std::array<std::string, 6> answerTexts;
  int asked = 0;
  double meanScore = 0;
  std::optional<double> bestScore;  // from the bank, or the highest score in the journal
  std::optional<double> facility;   // mean score / best score
  double standardDeviation = 0;     // of the score, sample (n - 1); 0 for one attempt
  // Pearson correlation of the question's score with the rest of the same
  // test's score (the other four questions); none when either does not vary.
  std::optional<double> discrimination;
  // Its 95 % interval by Fisher's z: tanh(atanh(r) -+ 1.96 / sqrt(n - 3));
  // none with a discrimination of 1 or -1 or without one, or below 4 asked.
  std::optional<double> discriminationLow, discriminationHigh;
  bool uncertain = false;       // asked fewer than kCertainAsked times
  std::array<int, 6> chosen{};  // answers 1 to 5
  int timeouts = 0;
  int esc = 0;
  double medianSeconds = 0;
  std::array<bool, 6> right{};        // answers giving the best score
  std::array<bool, 6> distractor{};   // the other answers (with the bank: those that have text)
  std::array<bool, 6> partlyRight{};  // distractors that score above 0 (known with the bank only)
  std::vector<FlagNote> flags;
  QuestionAnswers answers{};  // 0 for no answer, 1 to 5
};

// Whether answer k (0: no answer) has a row of its own: every one but an
// answer the bank leaves empty and nobody chose.
bool AnswerShown(const ItemFigures& item, int k);

struct TestItems {
  int test = 0;
  std::string bank;
  std::string bankSha256;
  bool keyFromBank = false;  // answer scores from the bank file rather than the journal
  int taken = 0;             // journal lines
  // Of those, the ones whose mark the station could not write to
  // "student.rez", or wrote without the disk confirming it. Their answers
  // count like any others.
  int notWritten = 0;
  int unconfirmed = 0;
  TestFigures figures;             // of the test as a whole
  std::vector<ItemFigures> items;  // by question number
};

// Where the bank of a journal line is looked up: its file name and the
// digest the line names; nothing when no bank with that digest is at hand.
using BankLookup = std::function<const BankKey*(const std::string& bank, const std::string& sha)>;

// What one question's attempts add up to, kept as the journal is read:
// counts and sums, never the attempts themselves, so a journal of any size
// needs the same memory.
struct QuestionTally {
  int asked = 0;
  double scoreSum = 0;  // in the order read: the mean, as a plain mean gives it
  // The score (x) and the rest of the test's score (y), less the first
  // attempt's, summed with their squares and products: the standard
  // deviation and the correlation. The shift keeps a score that never
  // changes at exactly no spread, and sums of short decimals nearly exact.
  double x0 = 0, y0 = 0;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  std::map<double, int> scores;                   // attempts per score: the attempts with the best
  std::array<std::optional<double>, 6> observed;  // the highest score each answer gave
  std::array<int, 6> chosen{};
  int timeouts = 0;
  int esc = 0;
  // Seconds as counts per tenth, the journal's resolution, from 0 to 40.0
  // (a question's time): the exact median. Others (a hostile journal's)
  // are counted by value.
  std::array<int, 401> tenths{};
  std::map<double, int> otherSeconds;

  void Add(const JournalQuestion& q, double rest);
  double SampleDeviation() const;             // of the score, sample (n - 1)
  std::optional<double> Correlation() const;  // of the score with the rest
  double MedianSeconds() const;
};

// The figures of every test, bank and bank digest, built line by line.
class ItemTally {
 public:
  void Add(const JournalEntry& entry);
  // One TestItems for every test, bank and bank digest added, in the order
  // of test numbers; the banks are looked up now.
  std::vector<TestItems> Figures(const BankLookup& banks) const;

 private:
  using Key = std::tuple<int, std::string, std::string>;  // test, bank, digest
  struct TestTally {
    int taken = 0;
    int notWritten = 0;
    int unconfirmed = 0;
    std::map<int, QuestionTally> questions;  // by number
    AttemptRows attempts;                    // one small row each
  };
  std::map<Key, TestTally> tests_;
};

// The same for entries in memory.
std::vector<TestItems> AnalyseItems(const std::vector<JournalEntry>& entries,
                                    const BankLookup& banks);

// Whether the question has a flag other than FewAttempts.
bool IsFlagged(const ItemFigures& item);

}  // namespace exam::admin
