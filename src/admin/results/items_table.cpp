/*
 * Lays out finished item figures as a terminal table, as CSV or as a workbook with two sheets. Two
 * column lists drive the work: each entry pairs a title with a function that picks its value, so
 * headers and cells come from the same list and keep the same order. CSV and workbook rows pass
 * through ItemCells, which writes numbers with '.', while the terminal table uses the caller's
 * decimal point and the entries' own terminal functions. The answers under a terminal question are
 * laid out separately by AnswerRows. Nothing is analysed here, only rounded, worded and aligned.
 */
#include "admin/results/items_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>

#include "admin/core/columns.h"
#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/bank_key.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

// These two limits hold for the terminal only; CSV and the workbook get the texts at full length.
constexpr std::size_t kTextCharacters = 60;
constexpr std::size_t kAnswerCharacters = 40;

// The buffer has room for 31 characters, so with three decimals up to 27 may stand before the
// point, sign included.
std::string Fixed(double x, int decimals, char point = '.') {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return WithDecimalPoint(text, point);
}

// Takes a fraction, not a percentage: 0.62 becomes "62%", and no value becomes "-".
std::string Percent(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

// Counts characters, not bytes, so that translated titles with letters of several bytes still line
// up. "Asked" at width 7 gets two spaces; a text already as wide as the column or wider comes back
// whole, never cut.
std::string PadLeft(std::string text, std::size_t width) {
  const std::size_t n = Utf8Characters(text);
  if (n < width) text.insert(0, width - n, ' ');
  return text;
}

// Answers 2 and 4 give "2, 4"; an empty list gives an empty string.
std::string AnswerList(const std::vector<int>& answers) {
  std::string out;
  for (int k : answers) out += (out.empty() ? "" : ", ") + std::to_string(k);
  return out;
}

std::string Heading(const TestItems& t) {
  const std::string name = VisibleText(t.bank);
  // Twelve digits of the digest are enough to recognise a bank in a heading; the exports carry all
  // of it.
  const std::string bank =
      t.bankSha256.empty() ? name : name + " (SHA-256 " + t.bankSha256.substr(0, 12) + ")";
  std::string taken =
      Fill(TrN("{1} test taken", "{1} tests taken", static_cast<unsigned long>(t.taken)),
           {std::to_string(t.taken)});
  // Marks a teacher may have to look for elsewhere than in student.rez.
  std::string records;
  // A count of zero adds nothing, so the brackets after the number of tests appear only when one
  // of the two counts has something to tell.
  if (t.notWritten > 0) {
    records =
        Fill(TrN("{1} mark not written to student.rez", "{1} marks not written to student.rez",
                 static_cast<unsigned long>(t.notWritten)),
             {std::to_string(t.notWritten)});
  }
  if (t.unconfirmed > 0) {
    records += (records.empty() ? "" : ", ") +
               Fill(TrN("{1} mark not confirmed by the disk", "{1} marks not confirmed by the disk",
                        static_cast<unsigned long>(t.unconfirmed)),
                    {std::to_string(t.unconfirmed)});
  }
  if (!records.empty()) taken += " (" + records + ")";
  return Fill(t.keyFromBank ? Tr("Test {1}, {2}: {3}; answer scores from the bank")
                            : Tr("Test {1}, {2}: {3}; answer scores from the journal (no bank "
                                 "with this digest at hand)"),
              {std::to_string(t.test), bank, taken});
}

// Separated by semicolons because a single flag may itself hold a list with commas, such as the
// distractors 2, 4.
std::string Flags(const ItemFigures& item) {
  std::string out;
  for (const FlagNote& n : item.flags) out += (out.empty() ? "" : "; ") + FlagText(n);
  return out;
}

// Drops the zeros that carry no information: 0.750 becomes "0.75" and 12.000 becomes "12".
std::string Number(double x, char point) {
  // The text keeps '.' until the trimming is done, as the steps below look for that character. It
  // also stops the loop, so 100.000 loses its decimals but not the zeros of the hundred.
  std::string text = Fixed(x, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0"; the sign would
  // suggest a value that isn't there.
  if (text == "-0") text = "0";
  return WithDecimalPoint(text, point);
}

// Always two decimals, unlike Number, so that figures in a column stay aligned.
std::string Two(const std::optional<double>& x, char point) {
  if (!x) return "-";
  std::string text = Fixed(*x, 2);
  // -0.004 rounds to "-0.00"; only the sign is taken off, leaving "0.00".
  if (text == "-0.00") text.erase(0, 1);
  return WithDecimalPoint(text, point);
}

// A figure that is a percentage already, 81.25 as "81.25%".
std::string Percentage(const std::optional<double>& x, char point) {
  return x ? Fixed(*x, 2, point) + "%" : "-";
}

// A missing share is shown as "-", which keeps it apart from a share of zero, shown as "0%".
std::string Share(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

// Both ends must be there, or none is shown. The semicolon keeps the ends apart when the decimal
// point is a comma, as in "[0,12; 0,45]".
std::string Interval(const ItemFigures& f, char point) {
  if (!f.discriminationLow || !f.discriminationHigh) return "-";
  return "[" + Fixed(*f.discriminationLow, 2, point) + "; " +
         Fixed(*f.discriminationHigh, 2, point) + "]";
}

std::string AnswerName(int k) { return k == 0 ? Tr("no answer") : std::to_string(k); }

// Answer 1 to 5, then no answer.
constexpr int kAnswerOrder[] = {1, 2, 3, 4, 5, 0};

// A right answer is tested first, so it is never called partly right even if both marks are set. A
// wrong answer gives an empty text. Callers leave out k = 0.
std::string AnswerKind(const ItemFigures& f, int k) {
  if (f.right[k]) return Tr("right");
  if (f.partlyRight[k]) return Tr("partly right");
  return {};
}

std::string AnswerFlags(const AnswerFigures& a) {
  std::string out;
  for (const AnswerNote& n : a.flags) out += (out.empty() ? "" : "; ") + AnswerFlagText(n);
  return out;
}

// The answers of a question under its row: answer, times chosen, shares of
// the top and the bottom group, point-biserial, the text; flags below.
std::string AnswerRows(const ItemFigures& f, char p) {
  const std::string indent(7, ' ');
  const std::vector<std::string> titles = {Tr("Answer"), Tr("Chosen"), Tr("Top 27%"),
                                           Tr("Bottom 27%"), Tr("r(pb)")};
  std::vector<std::size_t> widths;
  // Each title gets at least two spaces before it and each column at least 8 places, so short
  // titles don't squeeze the numbers.
  for (const auto& t : titles) widths.push_back(std::max<std::size_t>(Utf8Characters(t) + 2, 8));
  // The first column must hold the longest label it can get, "no answer" included, in whatever
  // language. The padding below subtracts the label's length from this width in unsigned
  // arithmetic, so a label longer than the column would ask for a huge number of spaces.
  widths[0] = std::max(Utf8Characters(titles[0]), Utf8Characters(Tr("no answer"))) + 1;
  std::string label = titles[0];
  label.append(widths[0] - Utf8Characters(label), ' ');
  std::string out = indent + label;
  // Starts at 1 because the label is left-aligned and already padded on its right; PadLeft serves
  // the numeric columns.
  for (std::size_t c = 1; c < titles.size(); ++c) out += PadLeft(titles[c], widths[c]);
  out += "\n";
  for (const int k : kAnswerOrder) {
    // The same test decides which answers ForEachAnswer exports, so the terminal and the files
    // show the same ones.
    if (!AnswerShown(f, k)) continue;
    const AnswerFigures& a = f.answers[static_cast<std::size_t>(k)];
    // The star marks a right answer, as in the question's row above. The row for no answer is
    // ruled out before right is looked at.
    std::string name = AnswerName(k) + (k > 0 && f.right[k] ? "*" : "");
    name.append(widths[0] - Utf8Characters(name), ' ');
    std::string row = indent + name + PadLeft(std::to_string(a.chosen), widths[1]) +
                      PadLeft(Share(a.topShare), widths[2]) +
                      PadLeft(Share(a.bottomShare), widths[3]) +
                      PadLeft(Two(a.pointBiserial, p), widths[4]);
    // Comes last in the row because its length varies; no answer has no text to show.
    if (k > 0 && !f.answerTexts[static_cast<std::size_t>(k)].empty()) {
      row += "  " + Shortened(f.answerTexts[static_cast<std::size_t>(k)], kAnswerCharacters);
    }
    out += row + "\n";
    if (!a.flags.empty()) out += indent + "  " + AnswerFlags(a) + "\n";
  }
  return out;
}

}  // namespace

// Has no default branch, so a compiler can warn when a new flag is left without a text. The empty
// return is reached only by a value outside the cases.
std::string FlagText(const FlagNote& note) {
  switch (note.flag) {
    case ItemFlag::NobodyRight:
      return Tr("nobody got it right");
    case ItemFlag::EverybodyRight:
      return Tr("everybody got it right");
    case ItemFlag::NegativeDiscrimination:
      return Tr("negative discrimination: strong students chose a wrong answer");
    case ItemFlag::DistractorNeverChosen:
      // The number of answers chooses the singular or the plural, while {1} is filled with the
      // answers themselves: 2 and 4 give "distractors never chosen: 2, 4".
      return Fill(
          TrN("distractor never chosen: {1}", "distractors never chosen: {1}", note.answers.size()),
          {AnswerList(note.answers)});
    case ItemFlag::PartlyRightNeverChosen:
      return Fill(TrN("partly right answer never chosen: {1}",
                      "partly right answers never chosen: {1}", note.answers.size()),
                  {AnswerList(note.answers)});
    case ItemFlag::RightLessThanDistractor:
      return Fill(Tr("right answer chosen less often than {1}"), {AnswerList(note.answers)});
    case ItemFlag::FewAttempts:
      // The limit is filled in from the constant, so the message follows if the constant changes.
      return Fill(TrN("fewer than {1} attempt: figures not yet reliable",
                      "fewer than {1} attempts: figures not yet reliable", kReliableAttempts),
                  {std::to_string(kReliableAttempts)});
  }
  return {};
}

// These texts stand beside the answer they concern and so say "it" instead of naming the answer,
// unlike those of FlagText, which stand under the whole question.
std::string AnswerFlagText(const AnswerNote& note) {
  switch (note.flag) {
    case AnswerFlag::TopGroupPrefersIt:
      return Tr("the top group chose it more than the right answer: check the key");
    case AnswerFlag::NeverChosen:
      return Tr("nobody chose it: a distractor that does no work");
    case AnswerFlag::LessThanWrong:
      return Fill(Tr("chosen less often than {1}"), {AnswerList(note.answers)});
  }
  return {};
}

// Gives two lines, each with its line break, to stand between the heading and the column titles. A
// figure that couldn't be worked out shows as "-", so the sentences keep their shape for small
// tests.
std::string TestFiguresText(const TestFigures& f, char p) {
  std::string out = Fill(Tr("Marks: mean {1}, median {2}, SD {3}, skewness {4}, kurtosis {5}"),
                         {Two(f.mean, p), Two(f.median, p), Two(f.standardDeviation, p),
                          Two(f.skewness, p), Two(f.kurtosis, p)}) +
                    "\n";
  // Consistency, error ratio and the second form of the standard error are percentages already and
  // go through Percentage; sending them through Percent would multiply them by 100 again. The
  // first form of the standard error is in marks.
  out += Fill(
      Tr("Over the {1} positions: CIC {2}, ER {3}, SE {4} ({5} of the highest mark)"),
      {std::to_string(kTestQuestions), Percentage(f.consistency, p), Percentage(f.errorRatio, p),
       Two(f.standardError, p), Percentage(f.standardErrorPercent, p)});
  if (f.uncertain) {
    out += ", " + Fill(TrN("uncertain: fewer attempts than the {1} question drawn",
                           "uncertain: fewer attempts than the {1} questions drawn",
                           static_cast<unsigned long>(f.questionsDrawn)),
                       {std::to_string(f.questionsDrawn)});
  }
  // The number of questions is a count, so it is written without decimals: 12.0 as "12".
  const auto count = [](const std::optional<double>& x) { return x ? Fixed(*x, 0) : "-"; };
  out += "; " +
         Fill(Tr("questions for 0.70: {1}, for 0.80: {2}"),
              {count(f.questionsFor70), count(f.questionsFor80)}) +
         "\n";
  return out;
}

namespace {

// A figure of a question: a number (none: a blank cell) or a text.
struct ItemValue {
  // ItemValue{x} sets the number and leaves the text empty; ItemValue{{}, s} leaves the number
  // unset and sets the text. If both were set, ItemCells would take the number.
  std::optional<double> number{};
  std::string text{};
};

using ItemCell = ItemValue (*)(const TestItems& t, const ItemFigures& f);
using TerminalText = std::string (*)(const ItemFigures& f, char point);

std::string Optional(const std::optional<double>& x, char point) {
  return x ? Fixed(*x, 2, point) : "-";
}

// The item analysis's columns, in the order of CSV and the workbook: the
// title, what the column holds and each question's cell (none: a column of
// the terminal alone); on the terminal, where a column is there at all,
// its title, its width (right-aligned, the width its own space before it)
// and its text.
struct ItemColumn {
  // A null cell keeps a column out of the exports and a null terminal keeps it off the terminal.
  // An entry with a null cell may have a null title, since the title is read only for the exports.
  const char* title;
  CellKind kind;
  ItemCell cell;
  // These defaults let a column for the exports alone end after its cell function.
  const char* terminalTitle = nullptr;
  std::size_t terminalWidth = 0;
  TerminalText terminal = nullptr;
};

// The answer number is a template argument because the table stores plain function pointers, which
// can't carry a captured value.
template <int K>
ItemValue Chosen(const TestItems&, const ItemFigures& f) {
  return {f.chosen[K]};
}

// A wrong answer gets a space where a right one gets the star, so that the digits line up: "12*"
// above "7 ". The mark counts towards the column's width.
template <int K>
std::string ChosenStarred(const ItemFigures& f, char) {
  return std::to_string(f.chosen[K]) + (f.right[K] ? "*" : " ");
}

// The order here is the order of the output, so moving an entry moves the column for anyone who
// reads the CSV by position. Titles are only marked for translation and looked up when the output
// is built. The lambdas capture nothing, which lets them convert to function pointers. The test's
// own figures ignore the question and so repeat on each of its rows. Bank names and question texts
// have the kind Typed, words made by the program the kind Text.
const ItemColumn kItemColumns[] = {
    {TrLater("Test"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.test}; }},
    {TrLater("Bank"), CellKind::Typed,
     [](const TestItems& t, const ItemFigures&) {
       return ItemValue{{}, VisibleText(t.bank)};
     }},
    {"SHA-256", CellKind::Text,
     [](const TestItems& t, const ItemFigures&) {
       return ItemValue{{}, t.bankSha256};
     }},
    {TrLater("Question"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.number}; }, TrLater("Q"), 5,
     [](const ItemFigures& f, char) { return std::to_string(f.number); }},
    {TrLater("Text"), CellKind::Typed,
     [](const TestItems&, const ItemFigures& f) {
       return ItemValue{{}, f.text};
     }},
    {TrLater("Asked"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.asked}; }, TrLater("Asked"), 7,
     [](const ItemFigures& f, char) {
       // The question mark is explained by the line ItemsTable puts at the end. The space
       // otherwise keeps the digits in place.
       return std::to_string(f.asked) + (f.uncertain ? "?" : " ");
     }},
    {TrLater("Mean score"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.meanScore}; }, TrLater("Mean"),
     7, [](const ItemFigures& f, char p) { return Fixed(f.meanScore, 2, p); }},
    {TrLater("Best score"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.bestScore}; }},
    {TrLater("Facility"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.facility}; },
     TrLater("Facility"), 10, [](const ItemFigures& f, char) { return Percent(f.facility); }},
    {TrLater("SD"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.standardDeviation}; },
     TrLater("SD"), 6,
     [](const ItemFigures& f, char p) { return Fixed(f.standardDeviation, 2, p); }},
    {TrLater("Discrimination"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.discrimination}; },
     TrLater("Discr."), 8,
     [](const ItemFigures& f, char p) { return Optional(f.discrimination, p); }},
    {nullptr, CellKind::Text, nullptr, TrLater("CI, 95%"), 16, Interval},
    {TrLater("Answer 1"), CellKind::Number, Chosen<1>, "1", 6, ChosenStarred<1>},
    {TrLater("Answer 2"), CellKind::Number, Chosen<2>, "2", 6, ChosenStarred<2>},
    {TrLater("Answer 3"), CellKind::Number, Chosen<3>, "3", 6, ChosenStarred<3>},
    {TrLater("Answer 4"), CellKind::Number, Chosen<4>, "4", 6, ChosenStarred<4>},
    {TrLater("Answer 5"), CellKind::Number, Chosen<5>, "5", 6, ChosenStarred<5>},
    {TrLater("Right answers"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f) {
       std::vector<int> right;
       // Starts at 1 because index 0 stands for no answer. A question with right answers 2 and 4
       // gives "2, 4", which is why the column is text and not a number.
       for (int k = 1; k <= 5; ++k) {
         if (f.right[k]) right.push_back(k);
       }
       return ItemValue{{}, AnswerList(right)};
     }},
    {TrLater("Time-outs"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.timeouts}; }, TrLater("T/O"),
     5, [](const ItemFigures& f, char) { return std::to_string(f.timeouts); }},
    {TrLater("Esc"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.esc}; }, TrLater("Esc"), 5,
     [](const ItemFigures& f, char) { return std::to_string(f.esc); }},
    {TrLater("Median seconds"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.medianSeconds}; },
     TrLater("Median s"), 10,
     [](const ItemFigures& f, char p) { return Fixed(f.medianSeconds, 1, p); }},
    {TrLater("Flags"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f) {
       return ItemValue{{}, Flags(f)};
     }},
    // The question's new figures and the test's, after today's columns.
    {TrLater("Discrimination, low (95%)"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.discriminationLow}; }},
    {TrLater("Discrimination, high (95%)"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f) { return ItemValue{f.discriminationHigh}; }},
    {TrLater("Uncertain"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f) {
       return ItemValue{{}, f.uncertain ? Tr("uncertain") : ""};
     }},
    {TrLater("Attempts"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.attempts}; }},
    {TrLater("Mean mark"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.mean}; }},
    {TrLater("Median mark"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.median}; }},
    {TrLater("SD of marks"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.standardDeviation}; }},
    {TrLater("Skewness"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.skewness}; }},
    {TrLater("Kurtosis"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.kurtosis}; }},
    {TrLater("CIC %"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.consistency}; }},
    {TrLater("ER %"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.errorRatio}; }},
    {TrLater("SE"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.standardError}; }},
    {TrLater("SE %"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) {
       return ItemValue{t.figures.standardErrorPercent};
     }},
    {TrLater("CIC uncertain"), CellKind::Text,
     [](const TestItems& t, const ItemFigures&) {
       // Concerns the test's consistency only; the question's own uncertainty has a separate
       // column, and either may be set without the other.
       return ItemValue{{}, t.figures.uncertain ? Tr("uncertain") : ""};
     }},
    {TrLater("Questions for 0.70"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.questionsFor70}; }},
    {TrLater("Questions for 0.80"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&) { return ItemValue{t.figures.questionsFor80}; }},
};

// The answers' columns, one row per answer of every question: what the
// column holds and each answer's cell (k 0: no answer).
struct AnswerColumn {
  // Has no terminal members, as AnswerRows does that layout itself. The cell must not be null
  // here: ItemCells calls it without a check.
  const char* title;
  CellKind kind;
  ItemValue (*cell)(const TestItems& t, const ItemFigures& f, int k);
};

// k runs from 0 to 5 and is used directly as the index, with no answer at 0.
const AnswerFigures& Of(const ItemFigures& f, int k) {
  return f.answers[static_cast<std::size_t>(k)];
}

const AnswerColumn kAnswerColumns[] = {
    {TrLater("Test"), CellKind::Number,
     [](const TestItems& t, const ItemFigures&, int) { return ItemValue{t.test}; }},
    {TrLater("Bank"), CellKind::Typed,
     [](const TestItems& t, const ItemFigures&, int) {
       return ItemValue{{}, VisibleText(t.bank)};
     }},
    {"SHA-256", CellKind::Text,
     [](const TestItems& t, const ItemFigures&, int) {
       return ItemValue{{}, t.bankSha256};
     }},
    {TrLater("Question"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f, int) { return ItemValue{f.number}; }},
    {TrLater("Answer"), CellKind::Text,
     [](const TestItems&, const ItemFigures&, int k) {
       // The one column that mixes both sorts of value: 1 to 5 are written as numbers, 0 as words.
       // Its kind is therefore Text.
       return k == 0 ? ItemValue{{}, AnswerName(k)} : ItemValue{k};
     }},
    {TrLater("Text"), CellKind::Typed,
     [](const TestItems&, const ItemFigures& f, int k) {
       return ItemValue{{}, k == 0 ? "" : f.answerTexts[static_cast<std::size_t>(k)]};
     }},
    {TrLater("Right"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f, int k) {
       return ItemValue{{}, k == 0 ? "" : AnswerKind(f, k)};
     }},
    {TrLater("Chosen"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f, int k) { return ItemValue{Of(f, k).chosen}; }},
    {TrLater("Share of the top 27%"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f, int k) { return ItemValue{Of(f, k).topShare}; }},
    {TrLater("Share of the bottom 27%"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f, int k) { return ItemValue{Of(f, k).bottomShare}; }},
    {TrLater("Point-biserial"), CellKind::Number,
     [](const TestItems&, const ItemFigures& f, int k) {
       return ItemValue{Of(f, k).pointBiserial};
     }},
    {TrLater("Flags"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f, int k) {
       return ItemValue{{}, AnswerFlags(Of(f, k))};
     }},
};

// A template because the two lists are arrays of different types and lengths; it needs only a
// title, a kind and a cell in each entry.
template <typename Columns>
std::vector<Column> SheetColumns(const Columns& list) {
  std::vector<Column> columns;
  for (const auto& c : list) {
    // Must leave out the same columns as ItemCells does, or the cells would stand under the wrong
    // titles from that point on.
    if (c.cell == nullptr) continue;
    columns.push_back(
        {Tr(c.title), c.kind == CellKind::Number ? Align::Right : Align::Left, c.kind});
  }
  return columns;
}

// A question's cells for CSV and the workbook: numbers as Number writes
// them, with '.'.
class ItemCells {
 public:
  // Calls each column's function in list order, then Done once, after which the row is complete
  // and doesn't change.
  ItemCells(const TestItems& t, const ItemFigures& f) {
    for (const ItemColumn& c : kItemColumns) {
      if (c.cell != nullptr) Add(c.cell(t, f));
    }
    Done();
  }
  // Answer k's (0: no answer).
  ItemCells(const TestItems& t, const ItemFigures& f, int k) {
    for (const AnswerColumn& c : kAnswerColumns) Add(c.cell(t, f, k));
    Done();
  }
  // The cells are built from this object's own strings. If they refer to them, those in a copy
  // would still refer to the original's strings, so copying is ruled out.
  ItemCells(const ItemCells&) = delete;
  ItemCells& operator=(const ItemCells&) = delete;
  // The span is valid only while this object lives. A temporary passed straight into a call lasts
  // until the end of that full expression, which is long enough for the callers below; storing the
  // span from a temporary would not be.
  std::span<const Cell> Cells() const { return cells_; }

 private:
  void Add(ItemValue v) {
    // Both vectors grow by one for each column, so an index means the same column in each. The 0
    // only fills the place of a missing number; the text beside it is then empty or the column's
    // own words.
    numbers_.push_back(v.number.value_or(0));
    texts_.push_back(v.number ? Number(*v.number, '.') : std::move(v.text));
  }
  // Runs only after the last Add, because a growing vector may move its strings and would leave
  // earlier references to them dangling.
  void Done() {
    for (std::size_t c = 0; c < texts_.size(); ++c) cells_.push_back(Cell{texts_[c], numbers_[c]});
  }

  std::vector<std::string> texts_;
  std::vector<double> numbers_;
  std::vector<Cell> cells_;
};

// Every answer shown of every question, answer 1 to 5 and no answer.
void ForEachAnswer(const std::vector<TestItems>& tests,
                   const std::function<void(const TestItems&, const ItemFigures&, int)>& row) {
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) {
      for (const int k : kAnswerOrder) {
        if (AnswerShown(f, k)) row(t, f, k);
      }
    }
  }
}

}  // namespace

// Builds one block for each test: heading, the test's figures, column titles, then the questions
// with their flags and, if asked for, their answers. p is the decimal point used throughout.
std::string ItemsTable(const std::vector<TestItems>& tests, char p, bool answers) {
  std::string out;
  for (const TestItems& t : tests) {
    // Puts a blank line between tests, but none before the first.
    if (!out.empty()) out += "\n";
    out += Heading(t) + "\n" + TestFiguresText(t.figures, p);
    // Titles and rows pick columns by the same test and pad them to the same widths; changing one
    // loop alone would put the titles out of line.
    for (const ItemColumn& c : kItemColumns) {
      if (c.terminal != nullptr) out += PadLeft(Tr(c.terminalTitle), c.terminalWidth);
    }
    out += "\n";
    for (const ItemFigures& f : t.items) {
      std::string row;
      for (const ItemColumn& c : kItemColumns) {
        if (c.terminal != nullptr) row += PadLeft(c.terminal(f, p), c.terminalWidth);
      }
      // Stands after the padded columns because its length varies, so it needs no title or width.
      if (!f.text.empty()) row += "  " + Shortened(f.text, kTextCharacters);
      out += row + "\n";
      if (!f.flags.empty()) out += "       " + Flags(f) + "\n";
      if (answers) out += AnswerRows(f, p);
    }
  }
  // Each test adds at least its heading, so an empty text means there were no tests. The
  // explanation of the marks is left out then, as there is nothing to explain.
  if (out.empty())
    out = std::string(Tr("No journal lines.")) + "\n";
  else
    out += std::string("\n") + Tr("* right answer") + "\n" +
           Fill(Tr("? uncertain: asked fewer than {1} times"), {std::to_string(kCertainAsked)}) +
           "\n";
  return out;
}

// d separates the fields; the numbers keep '.' so they don't clash with a comma as separator.
std::string ItemsCsv(const std::vector<TestItems>& tests, char d, bool answers) {
  const std::vector<Column> columns = SheetColumns(kItemColumns);
  std::string out = CsvHeader(columns, d);
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) AppendCsvRow(columns, ItemCells(t, f).Cells(), d, out);
  }
  if (answers) {
    // After a blank line, the second table's header (no byte-order mark).
    const std::vector<Column> answerColumns = SheetColumns(kAnswerColumns);
    // Cuts off the mark's three bytes by length, without looking at them, so it relies on
    // CsvHeader putting the mark first. In the middle of the text those bytes would become part of
    // the first title.
    out += "\r\n" + CsvHeader(answerColumns, d).substr(std::string_view("\xEF\xBB\xBF").size());
    ForEachAnswer(tests, [&](const TestItems& t, const ItemFigures& f, int k) {
      AppendCsvRow(answerColumns, ItemCells(t, f, k).Cells(), d, out);
    });
  }
  return out;
}

// Fills both sheets from the same lists as the CSV, so titles and order agree between the two
// formats. The result is that of WriteSheetsXlsx, which is also given error for its message.
bool WriteItemsXlsx(const std::vector<TestItems>& tests, const std::string& path,
                    std::string& error) {
  const std::vector<Column> columns = SheetColumns(kItemColumns);
  std::vector<std::vector<XlsxCell>> rows;
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) rows.push_back(SheetRow(columns, ItemCells(t, f).Cells()));
  }
  // Not optional as in ItemsCsv: the second sheet is made on every call and has just its header
  // when there are no answers to show.
  const std::vector<Column> answerColumns = SheetColumns(kAnswerColumns);
  std::vector<std::vector<XlsxCell>> answerRows;
  ForEachAnswer(tests, [&](const TestItems& t, const ItemFigures& f, int k) {
    answerRows.push_back(SheetRow(answerColumns, ItemCells(t, f, k).Cells()));
  });
  return WriteSheetsXlsx({{Tr("Items"), SheetHeader(columns), std::move(rows)},
                          {Tr("Answers"), SheetHeader(answerColumns), std::move(answerRows)}},
                         path, error);
}

}  // namespace exam::admin
