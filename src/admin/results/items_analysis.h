// Item analysis over the answer journal: for each question of each test,
// how often it was asked, how well it went, whether it separates strong
// students from weak ones, and which answers were chosen.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/results/bank_key.h"
#include "records/answer_journal.h"

namespace exam::admin {

inline constexpr int kReliableAttempts = 10;

enum class ItemFlag {
  NobodyRight,              // no attempt earned the best score
  EverybodyRight,           // every attempt earned it
  NegativeDiscrimination,   // the strong students did worse on it than the weak
  DistractorNeverChosen,    // answers: the wrong answers nobody chose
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
  std::array<int, 6> chosen{};  // answers 1 to 5
  int timeouts = 0;
  int esc = 0;
  double medianSeconds = 0;
  std::array<bool, 6> right{};       // answers giving the best score
  std::array<bool, 6> distractor{};  // the other answers (with the bank: those that have text)
  std::vector<FlagNote> flags;
};

struct TestItems {
  int test = 0;
  std::string bank;
  std::string bankSha256;
  bool keyFromBank = false;        // answer scores from the bank file rather than the journal
  int taken = 0;                   // journal lines
  std::vector<ItemFigures> items;  // by question number
};

// Where the bank of a journal line is looked up: its file name and the
// digest the line names; nothing when no bank with that digest is at hand.
using BankLookup = std::function<const BankKey*(const std::string& bank, const std::string& sha)>;

// One TestItems for every test, bank and bank digest in the entries, in
// the order of test numbers.
std::vector<TestItems> AnalyseItems(const std::vector<JournalEntry>& entries,
                                    const BankLookup& banks);

// Whether the question has a flag other than FewAttempts.
bool IsFlagged(const ItemFigures& item);

}  // namespace exam::admin
