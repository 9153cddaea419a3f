#include "admin/results/items_table.h"

#include <algorithm>
#include <cstdio>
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

constexpr std::size_t kTextCharacters = 60;

std::string Fixed(double x, int decimals, char point = '.') {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return WithDecimalPoint(text, point);
}

std::string Percent(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

std::string PadLeft(std::string text, std::size_t width) {
  const std::size_t n = Utf8Characters(text);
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

namespace {

// A figure of a question: a number (none: a blank cell) or a text.
struct ItemValue {
  std::optional<double> number{};
  std::string text{};
};

using ItemCell = ItemValue (*)(const TestItems& t, const ItemFigures& f);
using TerminalText = std::string (*)(const ItemFigures& f, char point);

std::string Optional(const std::optional<double>& x, char point) {
  return x ? Fixed(*x, 2, point) : "-";
}

// The item analysis's columns, in the order of CSV and the workbook: the
// title, what the column holds and each question's cell; on the terminal,
// where a column is there at all, its title, its width (right-aligned,
// the width its own space before it) and its text.
struct ItemColumn {
  const char* title;
  CellKind kind;
  ItemCell cell;
  const char* terminalTitle = nullptr;
  std::size_t terminalWidth = 0;
  TerminalText terminal = nullptr;
};

template <int K>
ItemValue Chosen(const TestItems&, const ItemFigures& f) {
  return {f.chosen[K]};
}

template <int K>
std::string ChosenStarred(const ItemFigures& f, char) {
  return std::to_string(f.chosen[K]) + (f.right[K] ? "*" : " ");
}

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
     [](const ItemFigures& f, char) { return std::to_string(f.asked); }},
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
    {TrLater("Answer 1"), CellKind::Number, Chosen<1>, "1", 6, ChosenStarred<1>},
    {TrLater("Answer 2"), CellKind::Number, Chosen<2>, "2", 6, ChosenStarred<2>},
    {TrLater("Answer 3"), CellKind::Number, Chosen<3>, "3", 6, ChosenStarred<3>},
    {TrLater("Answer 4"), CellKind::Number, Chosen<4>, "4", 6, ChosenStarred<4>},
    {TrLater("Answer 5"), CellKind::Number, Chosen<5>, "5", 6, ChosenStarred<5>},
    {TrLater("Right answers"), CellKind::Text,
     [](const TestItems&, const ItemFigures& f) {
       std::vector<int> right;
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
};

std::vector<Column> ItemSheetColumns() {
  std::vector<Column> columns;
  for (const ItemColumn& c : kItemColumns) {
    columns.push_back(
        {Tr(c.title), c.kind == CellKind::Number ? Align::Right : Align::Left, c.kind});
  }
  return columns;
}

// A question's cells for CSV and the workbook: numbers as Number writes
// them, with '.'.
class ItemCells {
 public:
  ItemCells(const TestItems& t, const ItemFigures& f) {
    for (const ItemColumn& c : kItemColumns) {
      ItemValue v = c.cell(t, f);
      numbers_.push_back(v.number.value_or(0));
      texts_.push_back(v.number ? Number(*v.number, '.') : std::move(v.text));
    }
    for (std::size_t c = 0; c < texts_.size(); ++c) cells_.push_back(Cell{texts_[c], numbers_[c]});
  }
  ItemCells(const ItemCells&) = delete;
  ItemCells& operator=(const ItemCells&) = delete;
  std::span<const Cell> Cells() const { return cells_; }

 private:
  std::vector<std::string> texts_;
  std::vector<double> numbers_;
  std::vector<Cell> cells_;
};

}  // namespace

std::string ItemsTable(const std::vector<TestItems>& tests, char p) {
  std::string out;
  for (const TestItems& t : tests) {
    if (!out.empty()) out += "\n";
    out += Heading(t) + "\n";
    for (const ItemColumn& c : kItemColumns) {
      if (c.terminal != nullptr) out += PadLeft(Tr(c.terminalTitle), c.terminalWidth);
    }
    out += "\n";
    for (const ItemFigures& f : t.items) {
      std::string row;
      for (const ItemColumn& c : kItemColumns) {
        if (c.terminal != nullptr) row += PadLeft(c.terminal(f, p), c.terminalWidth);
      }
      if (!f.text.empty()) row += "  " + Shortened(f.text, kTextCharacters);
      out += row + "\n";
      if (!f.flags.empty()) out += "       " + Flags(f) + "\n";
    }
  }
  if (out.empty())
    out = std::string(Tr("No journal lines.")) + "\n";
  else
    out += std::string("\n") + Tr("* right answer") + "\n";
  return out;
}

std::string ItemsCsv(const std::vector<TestItems>& tests, char d) {
  const std::vector<Column> columns = ItemSheetColumns();
  std::string out = CsvHeader(columns, d);
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) AppendCsvRow(columns, ItemCells(t, f).Cells(), d, out);
  }
  return out;
}

bool WriteItemsXlsx(const std::vector<TestItems>& tests, const std::string& path,
                    std::string& error) {
  const std::vector<Column> columns = ItemSheetColumns();
  std::vector<std::vector<XlsxCell>> rows;
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) rows.push_back(SheetRow(columns, ItemCells(t, f).Cells()));
  }
  return WriteSheetXlsx(Tr("Items"), SheetHeader(columns), rows, path, error);
}

}  // namespace exam::admin
