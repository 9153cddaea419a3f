/*
 * Turns journal entries into statistics for each question of a test. ItemTally::Add groups
 * attempts by test, bank and digest, and gives each QuestionTally a question's score together with
 * the rest of that attempt's score; the tally keeps sums and counts. Figures reads these without
 * changing them, looks up the banks, and has FiguresOf derive means, correlation, right answers
 * and flags. AnalyseItems runs both steps over entries in memory.
 */
#include "admin/results/items_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace exam::admin {
namespace {

// The last index of QuestionTally::tenths, 40.0 seconds; the array's size of 401 must stay one
// more than this.
constexpr int kTenths = 400;

// The normal distribution's 97.5th percentile: a two-sided 95 % interval.
constexpr double kNormal975 = 1.959963984540054;

// The best score and the right and distractor marks must be settled before the flags, which are
// worked out from them. A null key means the right answers are inferred from the scores in the
// journal.
ItemFigures FiguresOf(int number, const QuestionTally& t, const QuestionKey* key,
                      const QuestionAnswers& answers) {
  ItemFigures f;
  f.number = number;
  f.asked = t.asked;
  f.chosen = t.chosen;
  f.timeouts = t.timeouts;
  f.esc = t.esc;
  f.meanScore = t.asked == 0 ? 0 : t.scoreSum / t.asked;
  f.standardDeviation = t.SampleDeviation();
  f.discrimination = t.Correlation();
  // atanh is infinite at 1 and -1, and the root needs more than 3 attempts. With a correlation of
  // 0.5 over 28 attempts, z is 0.549 and half is 1.96 / 5 = 0.392, which gives about 0.16 to 0.74.
  if (f.discrimination && std::fabs(*f.discrimination) < 1 && f.asked > 3) {
    const double z = std::atanh(*f.discrimination);
    const double half = kNormal975 / std::sqrt(f.asked - 3.0);
    f.discriminationLow = std::tanh(z - half);
    f.discriminationHigh = std::tanh(z + half);
  }
  f.uncertain = f.asked < kCertainAsked;
  f.answers = answers;
  f.medianSeconds = t.MedianSeconds();
  const auto& observed = t.observed;

  if (key != nullptr) {
    f.text = key->text;
    f.answerTexts = key->answers;
    // A best score of 0 or less is left unset, so there is no facility and no right answer. With a
    // best of 2 and scores 2, 1, 0 and an answer without text, the first is right, the second a
    // partly right distractor, the third a distractor and the fourth neither.
    if (key->best > 0) f.bestScore = key->best;
    for (int k = 1; k <= 5; ++k) {
      f.right[k] = f.bestScore && key->scores[k] == *f.bestScore;
      f.distractor[k] = !f.right[k] && !key->answers[k].empty();
      f.partlyRight[k] = f.distractor[k] && key->scores[k] > 0;
    }
  } else {
    // Without the bank only the answers chosen tell their scores; the best
    // is the highest of them, and an answer never chosen counts as wrong.
    for (int k = 1; k <= 5; ++k) {
      // Scores of 0 do not make a best score: if nothing chosen earned more, it stays unset and
      // all five answers become distractors.
      if (observed[k] && *observed[k] > 0 && (!f.bestScore || *observed[k] > *f.bestScore)) {
        f.bestScore = observed[k];
      }
    }
    for (int k = 1; k <= 5; ++k) {
      f.right[k] = f.bestScore && observed[k] && *observed[k] == *f.bestScore;
      f.distractor[k] = !f.right[k];
    }
  }
  // Both ways of finding the best score accept only values above 0, so this never divides by zero.
  // A mean of 1.5 with a best of 2 gives 0.75.
  if (f.bestScore) f.facility = f.meanScore / *f.bestScore;

  // Stays 0 when no best score is known, so such a question is flagged NobodyRight.
  int rightAttempts = 0;
  if (f.bestScore) {
    const auto best = t.scores.find(*f.bestScore);
    if (best != t.scores.end()) rightAttempts = best->second;
  }
  if (rightAttempts == 0) f.flags.push_back({ItemFlag::NobodyRight, {}});
  if (rightAttempts == f.asked && f.asked > 0) f.flags.push_back({ItemFlag::EverybodyRight, {}});
  if (f.discrimination && *f.discrimination < 0) {
    f.flags.push_back({ItemFlag::NegativeDiscrimination, {}});
  }
  FlagNote never{ItemFlag::DistractorNeverChosen, {}};
  FlagNote partlyNever{ItemFlag::PartlyRightNeverChosen, {}};
  // The count of the least chosen right answer, or -1 when there is none. With right answers
  // chosen 6 and 3 times it is 3, so a distractor chosen 5 times is flagged, and one chosen 3
  // times is not.
  int leastRight = -1;
  for (int k = 1; k <= 5; ++k) {
    if (f.distractor[k] && f.chosen[k] == 0) {
      (f.partlyRight[k] ? partlyNever : never).answers.push_back(k);
    }
    if (f.right[k] && (leastRight < 0 || f.chosen[k] < leastRight)) leastRight = f.chosen[k];
  }
  if (!never.answers.empty()) f.flags.push_back(never);
  if (!partlyNever.answers.empty()) f.flags.push_back(partlyNever);
  if (leastRight >= 0) {
    FlagNote more{ItemFlag::RightLessThanDistractor, {}};
    for (int k = 1; k <= 5; ++k) {
      if (f.distractor[k] && f.chosen[k] > leastRight) more.answers.push_back(k);
    }
    if (!more.answers.empty()) f.flags.push_back(more);
  }
  if (f.asked < kReliableAttempts) f.flags.push_back({ItemFlag::FewAttempts, {}});
  FlagAnswers(f.answers, f.right, f.distractor);
  return f;
}

}  // namespace

void QuestionTally::Add(const JournalQuestion& q, double rest) {
  // Must run before asked is raised, since the first attempt sets the shift for all later ones.
  if (asked == 0) {
    x0 = q.score;
    y0 = rest;
  }
  ++asked;
  scoreSum += q.score;
  const double x = q.score - x0;
  const double y = rest - y0;
  sx += x;
  sy += y;
  sxx += x * x;
  syy += y * y;
  sxy += x * y;
  ++scores[q.score];
  if (q.end == AnswerEnd::Timeout) ++timeouts;
  if (q.end == AnswerEnd::Esc) ++esc;
  // Other values are counted in asked but in no slot of chosen, and would index past the arrays.
  // value_or starts from the score itself, not from 0, so the first score is kept whatever its
  // sign.
  if (q.answer >= 1 && q.answer <= 5) {
    ++chosen[q.answer];
    observed[q.answer] = std::max(observed[q.answer].value_or(q.score), q.score);
  }
  // A tenth k is counted as such only when it is exactly the number k / 10
  // that the journal's "12.3" reads as.
  const double tenth = std::round(q.seconds * 10);
  // 12.3 rounds to tenth 123, and 123 / 10 equals it, so it goes into the array; 12.34 also rounds
  // to 123 but differs, and goes into the map.
  if (tenth >= 0 && tenth <= kTenths && tenth / 10 == q.seconds) {
    ++tenths[static_cast<std::size_t>(tenth)];
  } else {
    ++otherSeconds[q.seconds];
  }
}

// The shift by the first attempt cancels out of these spreads. Scores 0, 1, 2 against rests 2, 4,
// 6 give xx = 2, yy = 8 and xy = 4, so the result is 4 / sqrt(16) = 1. One attempt has no spread
// and gives none.
std::optional<double> QuestionTally::Correlation() const {
  const double n = asked;
  const double xx = sxx - sx * sx / n;
  const double yy = syy - sy * sy / n;
  const double xy = sxy - sx * sy / n;
  // Scores are sums of short decimals: a spread this small is no spread.
  constexpr double kNoSpread = 1e-12;
  if (asked == 0 || xx < kNoSpread || yy < kNoSpread) return std::nullopt;
  return xy / std::sqrt(xx * yy);
}

double QuestionTally::SampleDeviation() const {
  if (asked < 2) return 0;
  // Rounding can leave a tiny negative number, whose root would be NaN. Scores 1 and 3 give 4 - 4
  // / 2 = 2, and a deviation of 1.41.
  const double squares = std::max(0.0, sxx - sx * sx / asked);
  return std::sqrt(squares / (asked - 1));
}

double QuestionTally::MedianSeconds() const {
  if (asked == 0) return 0;
  // The values in ascending order: the tenths and the others merged.
  const auto n = static_cast<std::size_t>(asked);
  // Finds the value at a zero-based place by counting upwards, taking the other values below each
  // tenth before that tenth. With 1.0, 2.05 and 3.0, index 1 is reached at tenth 21, where 2.05
  // comes before 2.1. Values above 40 are left to the last loop.
  auto valueAt = [this](std::size_t index) {
    std::size_t seen = 0;
    auto other = otherSeconds.begin();
    for (int k = 0; k <= kTenths; ++k) {
      const double value = k / 10.0;
      for (; other != otherSeconds.end() && other->first < value; ++other) {
        seen += static_cast<std::size_t>(other->second);
        if (index < seen) return other->first;
      }
      seen += static_cast<std::size_t>(tenths[static_cast<std::size_t>(k)]);
      if (index < seen) return value;
    }
    for (; other != otherSeconds.end(); ++other) {
      seen += static_cast<std::size_t>(other->second);
      if (index < seen) return other->first;
    }
    return 0.0;
  };
  // Four values average those at indexes 1 and 2. An even count is at least 2 here, so the
  // subtraction cannot wrap.
  return n % 2 == 1 ? valueAt(n / 2) : (valueAt(n / 2 - 1) + valueAt(n / 2)) / 2;
}

void ItemTally::Add(const JournalEntry& e) {
  // An attempt abandoned unfinished has no total to hold its answers against.
  if (e.record == RecordState::Abandoned) return;
  // The digest is part of the key, so attempts on differing contents of a bank of the same name
  // are not added together.
  TestTally& test = tests_[Key{e.test, e.bank, e.bankSha256}];
  ++test.taken;
  if (e.record == RecordState::NotWritten) ++test.notWritten;
  if (e.record == RecordState::Unconfirmed) ++test.unconfirmed;
  // The total must be complete before the second loop, because a question is held against the
  // others' scores without its own: scores 1, 0, 2 total 3 and leave rests 2, 3, 1.
  double total = 0;
  for (const JournalQuestion& q : e.questions) total += q.score;
  for (const JournalQuestion& q : e.questions) test.questions[q.number].Add(q, total - q.score);
  test.attempts.push_back(AttemptRowOf(e));
}

std::vector<TestItems> ItemTally::Figures(const BankLookup& banks) const {
  std::vector<TestItems> out;
  for (const auto& [key, tally] : tests_) {
    TestItems t;
    std::tie(t.test, t.bank, t.bankSha256) = key;
    t.taken = tally.taken;
    t.notWritten = tally.notWritten;
    t.unconfirmed = tally.unconfirmed;
    // Calling an empty std::function throws, so without a lookup the bank is simply null and the
    // figures come from the journal alone.
    const BankKey* bank = banks ? banks(t.bank, t.bankSha256) : nullptr;
    t.keyFromBank = bank != nullptr;
    t.figures = TestStatistics(tally.attempts, static_cast<int>(tally.questions.size()));
    const auto answers = AnswerStatistics(tally.attempts);
    for (const auto& [number, question] : tally.questions) {
      const auto a = answers.find(number);
      t.items.push_back(FiguresOf(number, question, bank ? bank->Question(number) : nullptr,
                                  a == answers.end() ? QuestionAnswers{} : a->second));
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<TestItems> AnalyseItems(const std::vector<JournalEntry>& entries,
                                    const BankLookup& banks) {
  ItemTally tally;
  for (const JournalEntry& e : entries) tally.Add(e);
  return tally.Figures(banks);
}

bool AnswerShown(const ItemFigures& item, int k) {
  return k == 0 || item.chosen[k] > 0 || item.right[k] || item.distractor[k];
}

bool IsFlagged(const ItemFigures& item) {
  // FewAttempts speaks of the amount of data, not of the question, so alone it does not count.
  return std::any_of(item.flags.begin(), item.flags.end(),
                     [](const FlagNote& n) { return n.flag != ItemFlag::FewAttempts; });
}

}  // namespace exam::admin
