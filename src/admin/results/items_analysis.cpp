#include "admin/results/items_analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace exam::admin {
namespace {

struct Attempt {
  double score = 0;
  double rest = 0;  // the other four questions' scores
  int answer = 0;
  AnswerEnd end = AnswerEnd::Answer;
  double seconds = 0;
};

double Mean(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v;
  return x.empty() ? 0 : sum / static_cast<double>(x.size());
}

double Median(std::vector<double> x) {
  if (x.empty()) return 0;
  std::sort(x.begin(), x.end());
  const std::size_t n = x.size();
  return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

double SampleDeviation(const std::vector<double>& x) {
  if (x.size() < 2) return 0;
  const double m = Mean(x);
  double squares = 0;
  for (double v : x) squares += (v - m) * (v - m);
  return std::sqrt(squares / static_cast<double>(x.size() - 1));
}

std::optional<double> Correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double mx = Mean(x);
  const double my = Mean(y);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // Scores are sums of short decimals: a spread this small is no spread.
  constexpr double kNoSpread = 1e-12;
  if (sxx < kNoSpread || syy < kNoSpread) return std::nullopt;
  return sxy / std::sqrt(sxx * syy);
}

ItemFigures Figures(int number, const std::vector<Attempt>& attempts, const QuestionKey* key) {
  ItemFigures f;
  f.number = number;
  f.asked = static_cast<int>(attempts.size());
  std::vector<double> scores, rests, seconds;
  std::array<std::optional<double>, 6> observed;  // the score each chosen answer gave
  for (const Attempt& a : attempts) {
    scores.push_back(a.score);
    rests.push_back(a.rest);
    seconds.push_back(a.seconds);
    if (a.end == AnswerEnd::Timeout) ++f.timeouts;
    if (a.end == AnswerEnd::Esc) ++f.esc;
    if (a.answer >= 1 && a.answer <= 5) {
      ++f.chosen[a.answer];
      observed[a.answer] = std::max(observed[a.answer].value_or(a.score), a.score);
    }
  }
  f.meanScore = Mean(scores);
  f.standardDeviation = SampleDeviation(scores);
  f.discrimination = Correlation(scores, rests);
  f.medianSeconds = Median(seconds);

  if (key != nullptr) {
    f.text = key->text;
    f.answerTexts = key->answers;
    if (key->best > 0) f.bestScore = key->best;
    for (int k = 1; k <= 5; ++k) {
      f.right[k] = f.bestScore && key->scores[k] == *f.bestScore;
      f.distractor[k] = !f.right[k] && !key->answers[k].empty();
    }
  } else {
    // Without the bank only the answers chosen tell their scores; the best
    // is the highest of them, and an answer never chosen counts as wrong.
    for (int k = 1; k <= 5; ++k) {
      if (observed[k] && *observed[k] > 0 && (!f.bestScore || *observed[k] > *f.bestScore)) {
        f.bestScore = observed[k];
      }
    }
    for (int k = 1; k <= 5; ++k) {
      f.right[k] = f.bestScore && observed[k] && *observed[k] == *f.bestScore;
      f.distractor[k] = !f.right[k];
    }
  }
  if (f.bestScore) f.facility = f.meanScore / *f.bestScore;

  int rightAttempts = 0;
  for (const Attempt& a : attempts) rightAttempts += f.bestScore && a.score == *f.bestScore;
  if (rightAttempts == 0) f.flags.push_back({ItemFlag::NobodyRight, {}});
  if (rightAttempts == f.asked && f.asked > 0) f.flags.push_back({ItemFlag::EverybodyRight, {}});
  if (f.discrimination && *f.discrimination < 0) {
    f.flags.push_back({ItemFlag::NegativeDiscrimination, {}});
  }
  FlagNote never{ItemFlag::DistractorNeverChosen, {}};
  int leastRight = -1;
  for (int k = 1; k <= 5; ++k) {
    if (f.distractor[k] && f.chosen[k] == 0) never.answers.push_back(k);
    if (f.right[k] && (leastRight < 0 || f.chosen[k] < leastRight)) leastRight = f.chosen[k];
  }
  if (!never.answers.empty()) f.flags.push_back(never);
  if (leastRight >= 0) {
    FlagNote more{ItemFlag::RightLessThanDistractor, {}};
    for (int k = 1; k <= 5; ++k) {
      if (f.distractor[k] && f.chosen[k] > leastRight) more.answers.push_back(k);
    }
    if (!more.answers.empty()) f.flags.push_back(more);
  }
  if (f.asked < kReliableAttempts) f.flags.push_back({ItemFlag::FewAttempts, {}});
  return f;
}

}  // namespace

std::vector<TestItems> AnalyseItems(const std::vector<JournalEntry>& entries,
                                    const BankLookup& banks) {
  using Key = std::tuple<int, std::string, std::string>;  // test, bank, digest
  std::map<Key, std::map<int, std::vector<Attempt>>> attempts;
  std::map<Key, int> taken;
  for (const JournalEntry& e : entries) {
    const Key key{e.test, e.bank, e.bankSha256};
    ++taken[key];
    double total = 0;
    for (const JournalQuestion& q : e.questions) total += q.score;
    for (const JournalQuestion& q : e.questions) {
      attempts[key][q.number].push_back({q.score, total - q.score, q.answer, q.end, q.seconds});
    }
  }
  std::vector<TestItems> out;
  for (const auto& [key, questions] : attempts) {
    TestItems t;
    std::tie(t.test, t.bank, t.bankSha256) = key;
    t.taken = taken[key];
    const BankKey* bank = banks ? banks(t.bank, t.bankSha256) : nullptr;
    t.keyFromBank = bank != nullptr;
    for (const auto& [number, list] : questions) {
      t.items.push_back(Figures(number, list, bank ? bank->Question(number) : nullptr));
    }
    out.push_back(std::move(t));
  }
  return out;
}

bool IsFlagged(const ItemFigures& item) {
  return std::any_of(item.flags.begin(), item.flags.end(),
                     [](const FlagNote& n) { return n.flag != ItemFlag::FewAttempts; });
}

}  // namespace exam::admin
