/*
 * Lays out item figures that have already been worked out, as a fixed-width table for reading and
 * as CSV for spreadsheets, and returns the text. Both functions walk the tests and, inside each,
 * the items, and take the flag wording from FlagText by way of Flags. They treat figures
 * differently: the table rounds them to its columns and shows "-" for an absent facility or
 * discrimination, while the CSV keeps up to three decimals and leaves such a cell empty.
 */
#include "admin/items_report.h"

#include <algorithm>
#include <cstdio>

#include "admin/bank_key.h"
#include "admin/results_report.h"

namespace exam::admin {
namespace {

// Counted by Shortened in characters, not bytes, so a Cyrillic text gets as many as a Latin one.
constexpr std::size_t kTextCharacters = 60;

// With "%.*f" the precision is passed before the value. A result too long for the buffer is cut,
// not written past its end.
std::string Fixed(double x, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// An absent value gives "-", which keeps it apart from a real "0%"; 0.456 gives "46%".
std::string Percent(const std::optional<double>& x) { return x ? Fixed(*x * 100, 0) + "%" : "-"; }

// The width is in bytes, which equals columns as long as the cells are plain ASCII. Longer text is
// kept whole, so a big number shifts its row instead of losing digits.
std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Answers 2 and 4 give "2, 4"; an empty list gives an empty string.
std::string AnswerList(const std::vector<int>& answers) {
  std::string out;
  for (int k : answers) out += (out.empty() ? "" : ", ") + std::to_string(k);
  return out;
}

std::string Heading(const TestItems& t) {
  std::string out = "Test " + std::to_string(t.test) + ", " + t.bank;
  if (!t.bankSha256.empty()) out += " (SHA-256 " + t.bankSha256.substr(0, 12) + ")";
  out += ": " + std::to_string(t.taken) + (t.taken == 1 ? " test taken" : " tests taken");
  out += t.keyFromBank ? "; answer scores from the bank"
                       : "; answer scores from the journal (no bank with this digest at hand)";
  return out;
}

std::string Flags(const ItemFigures& item) {
  std::string out;
  for (const FlagNote& n : item.flags) out += (out.empty() ? "" : "; ") + FlagText(n);
  return out;
}

// Writes three decimals and strips the zeros at the end: 0.500 becomes "0.5". The stripping stops
// at the decimal point, so 100.000 ends as "100." and then "100", its own zeros kept.
std::string Number(double x, char point) {
  std::string text = Fixed(x, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  // A tiny negative such as -0.0004 is rounded to "-0.000" and would otherwise be left as "-0".
  if (text == "-0") text = "0";
  // The point is swapped last, because the steps above look for '.'.
  if (point != '.') std::replace(text.begin(), text.end(), '.', point);
  return text;
}

}  // namespace

std::string FlagText(const FlagNote& note) {
  // There is no default case, so a compiler that checks enum switches can point out a flag added
  // without words.
  switch (note.flag) {
    case ItemFlag::NobodyRight:
      return "nobody got it right";
    case ItemFlag::EverybodyRight:
      return "everybody got it right";
    case ItemFlag::NegativeDiscrimination:
      return "negative discrimination: strong students chose a wrong answer";
    case ItemFlag::DistractorNeverChosen:
      // The std::string is needed, as two plain literals cannot be joined with +.
      return std::string(note.answers.size() == 1 ? "distractor" : "distractors") +
             " never chosen: " + AnswerList(note.answers);
    case ItemFlag::RightLessThanDistractor:
      return "right answer chosen less often than " + AnswerList(note.answers);
    case ItemFlag::FewAttempts:
      return "fewer than " + std::to_string(kReliableAttempts) +
             " attempts: figures not yet reliable";
  }
  return {};
}

std::string ItemsTable(const std::vector<TestItems>& tests) {
  std::string out;
  for (const TestItems& t : tests) {
    // True from the second test on, which puts a blank line between tests but none at the top.
    if (!out.empty()) out += "\n";
    out += Heading(t) + "\n";
    // The heading has to keep the widths padded below: 5, 7, 7, 10, 6, 8, five times 6, then 5, 5
    // and 10.
    out +=
        "    Q  Asked   Mean  Facility    SD  Discr.     1     2     3     4     5  T/O  Esc"
        "  Median s\n";
    for (const ItemFigures& f : t.items) {
      std::string row = PadLeft(std::to_string(f.number), 5) + PadLeft(std::to_string(f.asked), 7) +
                        PadLeft(Fixed(f.meanScore, 2), 7) + PadLeft(Percent(f.facility), 10) +
                        PadLeft(Fixed(f.standardDeviation, 2), 6) +
                        PadLeft(f.discrimination ? Fixed(*f.discrimination, 2) : "-", 8);
      for (int k = 1; k <= 5; ++k) {
        // The star or a blank is part of the padded cell, so counts stay aligned: 12 gives "
        // 12*" or "   12 ".
        row += PadLeft(std::to_string(f.chosen[k]) + (f.right[k] ? "*" : " "), 6);
      }
      row += PadLeft(std::to_string(f.timeouts), 5) + PadLeft(std::to_string(f.esc), 5) +
             PadLeft(Fixed(f.medianSeconds, 1), 10);
      if (!f.text.empty()) row += "  " + Shortened(f.text, kTextCharacters);
      out += row + "\n";
      if (!f.flags.empty()) out += "       " + Flags(f) + "\n";
    }
  }
  // Empty means there were no tests at all, since a test without items still adds its heading.
  if (out.empty())
    out = "No journal lines.\n";
  else
    out += "\n* right answer\n";
  return out;
}

std::string ItemsCsv(const std::vector<TestItems>& tests, char d) {
  // A semicolon between cells goes with a decimal comma. With any other separator the point stays:
  // number cells do not pass through CsvCell, so a comma in them would split the cell when d is a
  // comma.
  const char point = d == ';' ? ',' : '.';
  // The UTF-8 byte order mark, by which spreadsheet programs can recognise the encoding.
  std::string out = "\xEF\xBB\xBF";
  // These 21 names must stay in the order in which cells is filled below: eleven at once, five
  // counts, then five more.
  const char* header[] = {
      "Test",       "Bank",           "SHA-256",  "Question", "Text",           "Asked",
      "Mean score", "Best score",     "Facility", "SD",       "Discrimination", "Answer 1",
      "Answer 2",   "Answer 3",       "Answer 4", "Answer 5", "Right answers",  "Time-outs",
      "Esc",        "Median seconds", "Flags"};
  for (std::size_t i = 0; i < std::size(header); ++i)
    out += (i ? std::string(1, d) : "") + header[i];
  out += "\r\n";
  for (const TestItems& t : tests) {
    for (const ItemFigures& f : t.items) {
      std::vector<int> right;
      for (int k = 1; k <= 5; ++k) {
        if (f.right[k]) right.push_back(k);
      }
      // Facility stays a fraction here, 0.45 where the table shows 45%.
      std::vector<std::string> cells = {std::to_string(t.test),
                                        CsvCell(t.bank, d, false),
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
      // The list is joined with ", ", so it needs CsvCell when the separator is a comma.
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

}  // namespace exam::admin
