#include "admin/results/items_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "admin/core/number_format.h"
#include "admin/core/translation.h"
#include "admin/core/visible_text.h"
#include "admin/journal/bank_key.h"
#include "admin/results/record_table.h"

namespace exam::admin {
namespace {

constexpr std::size_t kTextCharacters = 60;
constexpr std::size_t kAnswerCharacters = 40;

std::string Fixed(double x, int decimals, char point = '.') {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return WithDecimalPoint(text, point);
}

std::string Percent(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

// Counts characters, not bytes, so that Cyrillic headings line up.
std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string PadLeft(std::string text, std::size_t width) {
  const std::size_t n = Characters(text);
  if (n < width) text.insert(0, width - n, ' ');
  return text;
}

std::string AnswerList(const std::vector<int>& answers) {
  std::string out;
  for (int k : answers) out += (out.empty() ? "" : ", ") + std::to_string(k);
  return out;
}

std::string Heading(const TestItems& t) {
  const std::string name = VisibleText(t.bank);
  const std::string bank =
      t.bankSha256.empty() ? name : name + " (SHA-256 " + t.bankSha256.substr(0, 12) + ")";
  std::string taken =
      Fill(TrN("{1} test taken", "{1} tests taken", static_cast<unsigned long>(t.taken)),
           {std::to_string(t.taken)});
  // Marks a teacher may have to look for elsewhere than in student.rez.
  std::string records;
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

std::string Flags(const ItemFigures& item) {
  std::string out;
  for (const FlagNote& n : item.flags) out += (out.empty() ? "" : "; ") + FlagText(n);
  return out;
}

std::string Number(double x, char point) {
  std::string text = Fixed(x, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return WithDecimalPoint(text, point);
}

std::string Two(const std::optional<double>& x, char point) {
  if (!x) return "-";
  std::string text = Fixed(*x, 2);
  if (text == "-0.00") text.erase(0, 1);
  return WithDecimalPoint(text, point);
}

// A figure that is a percentage already, 81.25 as "81.25%".
std::string Percentage(const std::optional<double>& x, char point) {
  return x ? Fixed(*x, 2, point) + "%" : "-";
}

std::string Share(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

std::string Interval(const ItemFigures& f, char point) {
  if (!f.discriminationLow || !f.discriminationHigh) return "-";
  return "[" + Fixed(*f.discriminationLow, 2, point) + "; " +
         Fixed(*f.discriminationHigh, 2, point) + "]";
}

std::string AnswerName(int k) { return k == 0 ? Tr("no answer") : std::to_string(k); }

// Answer 1 to 5, then no answer.
constexpr int kAnswerOrder[] = {1, 2, 3, 4, 5, 0};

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
  for (const auto& t : titles) widths.push_back(std::max<std::size_t>(Characters(t) + 2, 8));
  widths[0] = std::max(Characters(titles[0]), Characters(Tr("no answer"))) + 1;
  std::string label = titles[0];
  label.append(widths[0] - Characters(label), ' ');
  std::string out = indent + label;
  for (std::size_t c = 1; c < titles.size(); ++c) out += PadLeft(titles[c], widths[c]);
  out += "\n";
  for (const int k : kAnswerOrder) {
    if (!AnswerShown(f, k)) continue;
    const AnswerFigures& a = f.answers[static_cast<std::size_t>(k)];
    std::string name = AnswerName(k) + (k > 0 && f.right[k] ? "*" : "");
    name.append(widths[0] - Characters(name), ' ');
    std::string row = indent + name + PadLeft(std::to_string(a.chosen), widths[1]) +
                      PadLeft(Share(a.topShare), widths[2]) +
                      PadLeft(Share(a.bottomShare), widths[3]) +
                      PadLeft(Two(a.pointBiserial, p), widths[4]);
    if (k > 0 && !f.answerTexts[static_cast<std::size_t>(k)].empty()) {
      row += "  " + Shortened(f.answerTexts[static_cast<std::size_t>(k)], kAnswerCharacters);
    }
    out += row + "\n";
    if (!a.flags.empty()) out += indent + "  " + AnswerFlags(a) + "\n";
  }
  return out;
}

constexpr const char* kItemsHeader[] = {
    TrLater("Test"), TrLater("Bank"), "SHA-256", TrLater("Question"), TrLater("Text"),
    TrLater("Asked"), TrLater("Mean score"), TrLater("Best score"), TrLater("Facility"),
    TrLater("SD"), TrLater("Discrimination"), TrLater("Answer 1"), TrLater("Answer 2"),
    TrLater("Answer 3"), TrLater("Answer 4"), TrLater("Answer 5"), TrLater("Right answers"),
    TrLater("Time-outs"), TrLater("Esc"), TrLater("Median seconds"), TrLater("Flags"),
    // The question's new figures and the test's, after today's columns.
    TrLater("Discrimination, low (95%)"), TrLater("Discrimination, high (95%)"),
    TrLater("Uncertain"), TrLater("Attempts"), TrLater("Mean mark"), TrLater("Median mark"),
    TrLater("SD of marks"), TrLater("Skewness"), TrLater("Kurtosis"), TrLater("CIC %"),
    TrLater("ER %"), TrLater("SE"), TrLater("SE %"), TrLater("CIC uncertain"),
    TrLater("Questions for 0.70"), TrLater("Questions for 0.80")};

constexpr const char* kAnswersHeader[] = {TrLater("Test"),
                                          TrLater("Bank"),
                                          "SHA-256",
                                          TrLater("Question"),
                                          TrLater("Answer"),
                                          TrLater("Text"),
                                          TrLater("Right"),
                                          TrLater("Chosen"),
                                          TrLater("Share of the top 27%"),
                                          TrLater("Share of the bottom 27%"),
                                          TrLater("Point-biserial"),
                                          TrLater("Flags")};

// A cell of the new columns, for CSV and the workbook alike: a number
// (none: a blank cell), a text of examctl's own, or a text from a bank.
struct Value {
  std::optional<double> number{};
  std::string text{};
  bool fromFile{};
};

Value Text(std::string text) { return {std::nullopt, std::move(text), false}; }
Value FileText(std::string text) { return {std::nullopt, std::move(text), true}; }

std::vector<Value> NewItemCells(const TestItems& t, const ItemFigures& f) {
  const TestFigures& g = t.figures;
  return {{f.discriminationLow},
          {f.discriminationHigh},
          Text(f.uncertain ? Tr("uncertain") : ""),
          {static_cast<double>(g.attempts)},
          {g.mean},
          {g.median},
          {g.standardDeviation},
          {g.skewness},
          {g.kurtosis},
          {g.consistency},
          {g.errorRatio},
          {g.standardError},
          {g.standardErrorPercent},
          Text(g.uncertain ? Tr("uncertain") : ""),
          {g.questionsFor70},
          {g.questionsFor80}};
}

// One row per answer shown of every question, answer 1 to 5 and no answer.
void ForEachAnswerRow(const std::vector<TestItems>& tests,
                      const std::function<void(const std::vector<Value>&)>& row) {
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) {
      for (const int k : kAnswerOrder) {
        if (!AnswerShown(f, k)) continue;
        const AnswerFigures& a = f.answers[static_cast<std::size_t>(k)];
        row({{static_cast<double>(t.test)},
             FileText(VisibleText(t.bank)),
             Text(t.bankSha256),
             {static_cast<double>(f.number)},
             k == 0 ? Text(AnswerName(k)) : Value{static_cast<double>(k)},
             FileText(k == 0 ? "" : f.answerTexts[static_cast<std::size_t>(k)]),
             Text(k == 0 ? "" : AnswerKind(f, k)),
             {static_cast<double>(a.chosen)},
             {a.topShare},
             {a.bottomShare},
             {a.pointBiserial},
             Text(AnswerFlags(a))});
      }
    }
  }
}

std::string CsvValue(const Value& v, char d, char point) {
  if (v.number) return Number(*v.number, point);
  return v.text.empty() ? "" : CsvCell(v.text, d, v.fromFile);
}

XlsxCell SheetValue(const Value& v) {
  if (v.number) return *v.number;
  if (v.text.empty()) return std::monostate{};
  return v.text;
}

template <std::size_t N>
std::string CsvHeader(const char* const (&titles)[N], char d) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i)
    out += (i ? std::string(1, d) : "") + CsvCell(Tr(titles[i]), d, false);
  return out + "\r\n";
}

template <std::size_t N>
std::vector<std::string> SheetHeader(const char* const (&titles)[N]) {
  std::vector<std::string> header;
  for (const char* name : titles) header.emplace_back(Tr(name));
  return header;
}

}  // namespace

std::string FlagText(const FlagNote& note) {
  switch (note.flag) {
    case ItemFlag::NobodyRight:
      return Tr("nobody got it right");
    case ItemFlag::EverybodyRight:
      return Tr("everybody got it right");
    case ItemFlag::NegativeDiscrimination:
      return Tr("negative discrimination: strong students chose a wrong answer");
    case ItemFlag::DistractorNeverChosen:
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
      return Fill(TrN("fewer than {1} attempt: figures not yet reliable",
                      "fewer than {1} attempts: figures not yet reliable", kReliableAttempts),
                  {std::to_string(kReliableAttempts)});
  }
  return {};
}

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

std::string TestFiguresText(const TestFigures& f, char p) {
  std::string out = Fill(Tr("Marks: mean {1}, median {2}, SD {3}, skewness {4}, kurtosis {5}"),
                         {Two(f.mean, p), Two(f.median, p), Two(f.standardDeviation, p),
                          Two(f.skewness, p), Two(f.kurtosis, p)}) +
                    "\n";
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
  const auto count = [](const std::optional<double>& x) { return x ? Fixed(*x, 0) : "-"; };
  out += "; " +
         Fill(Tr("questions for 0.70: {1}, for 0.80: {2}"),
              {count(f.questionsFor70), count(f.questionsFor80)}) +
         "\n";
  return out;
}

std::string ItemsTable(const std::vector<TestItems>& tests, char p, bool answers) {
  std::string out;
  for (const TestItems& t : tests) {
    if (!out.empty()) out += "\n";
    out += Heading(t) + "\n" + TestFiguresText(t.figures, p);
    out += PadLeft(Tr("Q"), 5) + PadLeft(Tr("Asked"), 7) + PadLeft(Tr("Mean"), 7) +
           PadLeft(Tr("Facility"), 10) + PadLeft(Tr("SD"), 6) + PadLeft(Tr("Discr."), 8) +
           PadLeft(Tr("CI, 95%"), 16);
    for (int k = 1; k <= 5; ++k) out += PadLeft(std::to_string(k), 6);
    out += PadLeft(Tr("T/O"), 5) + PadLeft(Tr("Esc"), 5) + PadLeft(Tr("Median s"), 10) + "\n";
    for (const ItemFigures& f : t.items) {
      std::string row = PadLeft(std::to_string(f.number), 5) +
                        PadLeft(std::to_string(f.asked) + (f.uncertain ? "?" : " "), 7) +
                        PadLeft(Fixed(f.meanScore, 2, p), 7) + PadLeft(Percent(f.facility), 10) +
                        PadLeft(Fixed(f.standardDeviation, 2, p), 6) +
                        PadLeft(f.discrimination ? Fixed(*f.discrimination, 2, p) : "-", 8) +
                        PadLeft(Interval(f, p), 16);
      for (int k = 1; k <= 5; ++k) {
        row += PadLeft(std::to_string(f.chosen[k]) + (f.right[k] ? "*" : " "), 6);
      }
      row += PadLeft(std::to_string(f.timeouts), 5) + PadLeft(std::to_string(f.esc), 5) +
             PadLeft(Fixed(f.medianSeconds, 1, p), 10);
      if (!f.text.empty()) row += "  " + Shortened(f.text, kTextCharacters);
      out += row + "\n";
      if (!f.flags.empty()) out += "       " + Flags(f) + "\n";
      if (answers) out += AnswerRows(f, p);
    }
  }
  if (out.empty())
    out = std::string(Tr("No journal lines.")) + "\n";
  else
    out += std::string("\n") + Tr("* right answer") + "\n" +
           Fill(Tr("? uncertain: asked fewer than {1} times"), {std::to_string(kCertainAsked)}) +
           "\n";
  return out;
}

std::string ItemsCsv(const std::vector<TestItems>& tests, char d, bool answers) {
  const char point = d == ';' ? ',' : '.';
  std::string out = "\xEF\xBB\xBF" + CsvHeader(kItemsHeader, d);
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) {
      std::vector<int> right;
      for (int k = 1; k <= 5; ++k) {
        if (f.right[k]) right.push_back(k);
      }
      std::vector<std::string> cells = {std::to_string(t.test),
                                        CsvCell(VisibleText(t.bank), d, true),
                                        t.bankSha256,
                                        std::to_string(f.number),
                                        CsvCell(f.text, d, true),
                                        std::to_string(f.asked),
                                        Number(f.meanScore, point),
                                        f.bestScore ? Number(*f.bestScore, point) : "",
                                        f.facility ? Number(*f.facility, point) : "",
                                        Number(f.standardDeviation, point),
                                        f.discrimination ? Number(*f.discrimination, point) : ""};
      for (int k = 1; k <= 5; ++k) cells.push_back(std::to_string(f.chosen[k]));
      cells.push_back(CsvCell(AnswerList(right), d, false));
      cells.push_back(std::to_string(f.timeouts));
      cells.push_back(std::to_string(f.esc));
      cells.push_back(Number(f.medianSeconds, point));
      cells.push_back(CsvCell(Flags(f), d, false));
      for (const Value& v : NewItemCells(t, f)) cells.push_back(CsvValue(v, d, point));
      for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? std::string(1, d) : "") + cells[i];
      out += "\r\n";
    }
  }
  if (answers) {
    out += "\r\n" + CsvHeader(kAnswersHeader, d);
    ForEachAnswerRow(tests, [&](const std::vector<Value>& row) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        out += (i ? std::string(1, d) : "") + CsvValue(row[i], d, point);
      }
      out += "\r\n";
    });
  }
  return out;
}

bool WriteItemsXlsx(const std::vector<TestItems>& tests, const std::string& path,
                    std::string& error) {
  const auto optional = [](const std::optional<double>& x) -> XlsxCell {
    if (x) return *x;
    return std::monostate{};
  };
  std::vector<std::vector<XlsxCell>> rows;
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) {
      std::vector<int> right;
      for (int k = 1; k <= 5; ++k) {
        if (f.right[k]) right.push_back(k);
      }
      std::vector<XlsxCell> cells = {static_cast<double>(t.test),
                                     VisibleText(t.bank),
                                     t.bankSha256,
                                     static_cast<double>(f.number),
                                     f.text,
                                     static_cast<double>(f.asked),
                                     f.meanScore,
                                     optional(f.bestScore),
                                     optional(f.facility),
                                     f.standardDeviation,
                                     optional(f.discrimination)};
      for (int k = 1; k <= 5; ++k) cells.emplace_back(static_cast<double>(f.chosen[k]));
      cells.emplace_back(AnswerList(right));
      cells.emplace_back(static_cast<double>(f.timeouts));
      cells.emplace_back(static_cast<double>(f.esc));
      cells.emplace_back(f.medianSeconds);
      cells.emplace_back(Flags(f));
      for (const Value& v : NewItemCells(t, f)) cells.push_back(SheetValue(v));
      rows.push_back(std::move(cells));
    }
  }
  std::vector<std::vector<XlsxCell>> answerRows;
  ForEachAnswerRow(tests, [&](const std::vector<Value>& row) {
    std::vector<XlsxCell> cells;
    for (const Value& v : row) cells.push_back(SheetValue(v));
    answerRows.push_back(std::move(cells));
  });
  return WriteSheetsXlsx({{Tr("Items"), SheetHeader(kItemsHeader), std::move(rows)},
                          {Tr("Answers"), SheetHeader(kAnswersHeader), std::move(answerRows)}},
                         path, error);
}

}  // namespace exam::admin
