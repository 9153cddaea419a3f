#include "admin/results/items_table.h"

#include <algorithm>
#include <cstdio>

#include "admin/core/number_format.h"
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

constexpr const char* kItemsHeader[] = {
    TrLater("Test"),       TrLater("Bank"),           "SHA-256",
    TrLater("Question"),   TrLater("Text"),           TrLater("Asked"),
    TrLater("Mean score"), TrLater("Best score"),     TrLater("Facility"),
    TrLater("SD"),         TrLater("Discrimination"), TrLater("Answer 1"),
    TrLater("Answer 2"),   TrLater("Answer 3"),       TrLater("Answer 4"),
    TrLater("Answer 5"),   TrLater("Right answers"),  TrLater("Time-outs"),
    TrLater("Esc"),        TrLater("Median seconds"), TrLater("Flags")};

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

std::string ItemsTable(const std::vector<TestItems>& tests, char p) {
  std::string out;
  for (const TestItems& t : tests) {
    if (!out.empty()) out += "\n";
    out += Heading(t) + "\n";
    out += PadLeft(Tr("Q"), 5) + PadLeft(Tr("Asked"), 7) + PadLeft(Tr("Mean"), 7) +
           PadLeft(Tr("Facility"), 10) + PadLeft(Tr("SD"), 6) + PadLeft(Tr("Discr."), 8);
    for (int k = 1; k <= 5; ++k) out += PadLeft(std::to_string(k), 6);
    out += PadLeft(Tr("T/O"), 5) + PadLeft(Tr("Esc"), 5) + PadLeft(Tr("Median s"), 10) + "\n";
    for (const ItemFigures& f : t.items) {
      std::string row = PadLeft(std::to_string(f.number), 5) + PadLeft(std::to_string(f.asked), 7) +
                        PadLeft(Fixed(f.meanScore, 2, p), 7) + PadLeft(Percent(f.facility), 10) +
                        PadLeft(Fixed(f.standardDeviation, 2, p), 6) +
                        PadLeft(f.discrimination ? Fixed(*f.discrimination, 2, p) : "-", 8);
      for (int k = 1; k <= 5; ++k) {
        row += PadLeft(std::to_string(f.chosen[k]) + (f.right[k] ? "*" : " "), 6);
      }
      row += PadLeft(std::to_string(f.timeouts), 5) + PadLeft(std::to_string(f.esc), 5) +
             PadLeft(Fixed(f.medianSeconds, 1, p), 10);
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
  const char point = d == ';' ? ',' : '.';
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t i = 0; i < std::size(kItemsHeader); ++i)
    out += (i ? std::string(1, d) : "") + CsvCell(Tr(kItemsHeader[i]), d, false);
  out += "\r\n";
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
      for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? std::string(1, d) : "") + cells[i];
      out += "\r\n";
    }
  }
  return out;
}

bool WriteItemsXlsx(const std::vector<TestItems>& tests, const std::string& path,
                    std::string& error) {
  std::vector<std::string> header;
  for (const char* name : kItemsHeader) header.emplace_back(Tr(name));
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
      rows.push_back(std::move(cells));
    }
  }
  return WriteSheetXlsx(Tr("Items"), header, rows, path, error);
}

}  // namespace exam::admin
