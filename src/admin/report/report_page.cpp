/*
 * Turns collected marks, a gradebook and item figures into one HTML page with its style sheet and
 * SVG charts inline. ReportResults is filled first, entry by entry: it keeps the marks per test
 * and group, and its rows hold surnames and group keys as numbers into one shared name table.
 * WriteReportPage then takes rank tables from it and passes the page in pieces to a callback, the
 * gradebook first and then a section per test in ascending order; ReportPage joins the same pieces
 * into a string. The ranks are indexed by name number, so all adding has to be finished before
 * writing starts.
 */
#include "admin/report/report_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <span>

#include "admin/core/columns.h"
#include "admin/core/group_key.h"
#include "admin/core/visible_text.h"
#include "admin/journal/bank_key.h"
#include "admin/results/record_summary.h"

namespace exam::admin {
namespace {

// Limits for question and answer texts. The items table has fixed column widths, so a longer text
// would make its row taller, and rows are not split between printed pages.
constexpr std::size_t kQuestionCharacters = 120;
constexpr std::size_t kAnswerCharacters = 80;

// Print: A4 pages, each test on a page of its own, no row cut in two, the
// table header repeated on every page a table spans.
constexpr std::string_view kStyle = R"(
@page { size: A4; margin: 14mm 12mm; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 9.5pt;
  color: #1a1a1a; margin: 0 auto; max-width: 190mm; padding: 8mm 4mm; }
h1 { font-size: 17pt; margin: 0 0 2mm; }
h2 { font-size: 14pt; margin: 0 0 3mm; padding-bottom: 1mm; border-bottom: 2px solid #2b5797; }
h3 { font-size: 11.5pt; margin: 5mm 0 2mm; }
p.source, p.note { color: #555; margin: 0 0 4mm; }
section.test { margin-top: 10mm; }
section.test:first-of-type { margin-top: 6mm; }
table { border-collapse: collapse; width: 100%; margin-bottom: 4mm; }
th, td { border: 1px solid #c8c8c8; padding: 0.8mm 1.6mm; text-align: left; vertical-align: top; }
th { background: #e8eef7; font-weight: bold; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
tr { break-inside: avoid; page-break-inside: avoid; }
thead { display: table-header-group; }
.overview { display: flex; gap: 6mm; align-items: flex-start; }
.overview table { flex: 1; }
figure { margin: 0; }
figcaption { color: #555; font-size: 9pt; text-align: center; }
tr.flagged td { background: #fff6e0; }
table.items { table-layout: fixed; }
table.items th { font-size: 8pt; }
table.items col.num { width: 5%; } table.items col.text { width: 32%; }
table.items col.asked { width: 7%; } table.items col.facility { width: 9%; }
table.items col.discrimination { width: 15%; } table.items col.bars { width: 15%; }
table.items col.missed { width: 8%; } table.items col.time { width: 9%; }
td.n { white-space: nowrap; }
div.ci { color: #555; font-size: 7.5pt; }
h4 { font-size: 10pt; margin: 3mm 0 1mm; }
table.testfigures th { font-size: 8pt; }
tr.answers > td { border-top: none; padding-top: 0; }
table.answers { margin: 0 0 1mm; font-size: 8pt; table-layout: fixed; }
table.answers th:first-child { width: 52%; }
table.answers th { font-size: 7.5pt; background: #f3f6fb; }
ul.flags { color: #8a4b00; font-size: 8pt; margin: 0.5mm 0 0; padding-left: 3.5mm; }
sup.few { color: #8a4b00; }
.qtext { font-size: 9pt; }
th { font-size: 9pt; }
.right { color: #1d7a31; font-weight: bold; }
table.gradebook td.none { background: #fde8e8; color: #a33; text-align: center; }
@media print {
  body { padding: 0; max-width: none; }
  section.test { break-before: page; page-break-before: always; margin-top: 0; }
  section.test:first-of-type { break-before: auto; page-break-before: auto; }
}
)";

// Goes through the text once, character by character, so the ampersands it inserts are not escaped
// again. The double quote is included because the result is also put inside double-quoted
// attributes such as aria-label and title. Text that is already escaped must not be passed in, or
// its entities would show up on the page.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string Fixed(double x, int decimals, char point) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  std::string s = text;
  // A small negative value can round to zero and keep its sign: -0.001 with two decimals prints as
  // -0.00 and is shown as 0.00.
  if (s == "-0.00" || s == "-0") s.erase(0, 1);
  // The point is swapped after printing, so the decimal sign follows the report's texts and not
  // printf.
  if (point != '.') std::replace(s.begin(), s.end(), '.', point);
  return s;
}

// Takes plain text, not markup, since the content is escaped here. Cells that hold tags of their
// own, such as the discrimination with its interval, are put together by hand.
std::string Td(std::string_view text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + Escaped(text) + "</td>";
}

// A cell of a text read from a file (a record, the class list, a bank):
// its control characters shown, never obeyed, as on the terminal.
std::string TextCell(std::string_view text) { return Td(VisibleText(text)); }

// The marks as a column chart: one bar per band of one mark, with a band
// below 0 when there are negative marks.
std::string Histogram(const MarkStatistics& s, const ReportTexts& t) {
  std::vector<std::pair<std::string, int>> bands;
  // The extra band appears only when it has something to show, so the chart has one column more
  // than the regular bands at most. The labels below are matched to s.bands by position, so there
  // must be a label for each band.
  if (s.belowZero > 0) bands.push_back({"<0", s.belowZero});
  const char* names[] = {"0–1", "1–2", "2–3", "3–4", "4–5"};
  for (std::size_t b = 0; b < s.bands.size(); ++b) bands.push_back({names[b], s.bands[b]});
  // Starts at 1, so that a test without marks divides by 1 and gets bars of height 0.
  int largest = 1;
  for (const auto& [name, n] : bands) largest = std::max(largest, n);
  constexpr int kBarWidth = 30, kGap = 8, kHeight = 90, kTop = 14, kBottom = 18;
  // A gap before each bar and one after the last: five bands give 5 * 38 + 8 = 198, six give 236.
  const int width = static_cast<int>(bands.size()) * (kBarWidth + kGap) + kGap;
  std::string svg = "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(width) + "\" height=\"" +
                    std::to_string(kHeight + kTop + kBottom) + "\" role=\"img\" aria-label=\"" +
                    Escaped(t.marks) + "\"><title>" + Escaped(t.marks) + "</title>";
  svg += "<line x1=\"0\" y1=\"" + std::to_string(kTop + kHeight) + "\" x2=\"" +
         std::to_string(width) + "\" y2=\"" + std::to_string(kTop + kHeight) +
         "\" stroke=\"#888\"/>";
  int x = kGap;
  for (const auto& [name, n] : bands) {
    // The tallest bar fills the full 90 units and the others are scaled to it: with a largest
    // count of 8, a count of 2 gives 22.5, rounded to 23. SVG counts y downwards, so the bar
    // starts at the base line, 104, minus its height, here at 81.
    const int h = static_cast<int>(std::lround(static_cast<double>(n) * kHeight / largest));
    svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kTop + kHeight - h) +
           "\" width=\"" + std::to_string(kBarWidth) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"#2b5797\"/>";
    // The count stands 3 units above its bar. Over a full-height bar that is y = 11, which kTop
    // leaves room for.
    svg += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight - h - 3) + "\" font-size=\"10\" text-anchor=\"middle\">" +
           std::to_string(n) + "</text>";
    svg += "<text x=\"" + std::to_string(x + kBarWidth / 2) + "\" y=\"" +
           std::to_string(kTop + kHeight + 13) + "\" font-size=\"10\" text-anchor=\"middle\">" +
           name + "</text>";
    x += kBarWidth + kGap;
  }
  return svg + "</svg><figcaption>" + Escaped(t.marks) + "</figcaption></figure>";
}

std::string StatisticsRow(std::string_view name, const ReportResults::Marks& marks,
                          const ReportTexts& t) {
  // The median comes from the separate counts of each mark; the other figures come from the tally.
  // Both are fed by the same calls in ReportResults::Add and so describe the same marks.
  const MarkStatistics s = marks.tally.Statistics();
  const char p = t.decimalPoint;
  return "<tr>" + TextCell(name) + Td(std::to_string(s.count), true) +
         Td(Fixed(s.mean, 2, p), true) + Td(Fixed(marks.counts.Median(), 2, p), true) +
         Td(Fixed(s.lowest, 2, p), true) + Td(Fixed(s.highest, 2, p), true) + "</tr>\n";
}

std::string IsoDateOf(const ReportResults::Row& e) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", e.year, e.month, e.day);
  return text;
}

// How often each answer was chosen, one bar per answer, the right answers
// green and ticked.
std::string AnswerBars(const ItemFigures& f, const ReportTexts& t) {
  // The 22 units after the longest bar are room for its count.
  constexpr int kRow = 11, kLabel = 20, kBar = 62, kWidth = kLabel + kBar + 22;
  int largest = 1;
  // Answers are numbered from 1, so index 0 is left out. As in Histogram, the minimum of 1 avoids
  // a division by zero when nothing was chosen.
  for (int k = 1; k <= 5; ++k) largest = std::max(largest, f.chosen[k]);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
                    "\" height=\"" + std::to_string(5 * kRow + 2) +
                    "\" role=\"img\" aria-label=\"" + Escaped(t.answers) + "\"><title>" +
                    Escaped(t.answers) + "</title>";
  for (int k = 1; k <= 5; ++k) {
    const int y = (k - 1) * kRow + 1;
    // The most chosen answer gets the full 62 units: with a largest count of 7, an answer chosen 3
    // times gets 26.6, rounded to 27. A width of 0 is drawn as 1 below, so each answer keeps a
    // visible bar.
    const int w = static_cast<int>(std::lround(static_cast<double>(f.chosen[k]) * kBar / largest));
    const bool right = f.right[k];
    svg += "<text x=\"0\" y=\"" + std::to_string(y + 8) + "\" font-size=\"9\"" +
           (right ? " font-weight=\"bold\" fill=\"#1d7a31\"" : "") + ">" + std::to_string(k) +
           (right ? "✓" : "") + "</text>";
    svg += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 1) +
           "\" width=\"" + std::to_string(std::max(w, 1)) + "\" height=\"" +
           std::to_string(kRow - 3) + "\" fill=\"" + (right ? "#2e9e47" : "#9aa9bf") + "\"/>";
    svg += "<text x=\"" + std::to_string(kLabel + std::max(w, 1) + 3) + "\" y=\"" +
           std::to_string(y + 8) + "\" font-size=\"9\">" + std::to_string(f.chosen[k]) + "</text>";
  }
  return svg + "</svg>";
}

// Flags about particular answers get their numbers in brackets, as in "(2, 4)"; flags about the
// whole question are words alone.
std::string FlagWords(const FlagNote& n, const ReportTexts& t) {
  std::string answers;
  for (int k : n.answers) answers += (answers.empty() ? "" : ", ") + std::to_string(k);
  const auto with = [&](std::string_view words) {
    return std::string(words) + (answers.empty() ? "" : " (" + answers + ")");
  };
  switch (n.flag) {
    case ItemFlag::NobodyRight:
      return std::string(t.nobodyRight);
    case ItemFlag::EverybodyRight:
      return std::string(t.everybodyRight);
    case ItemFlag::NegativeDiscrimination:
      return std::string(t.negativeDiscrimination);
    case ItemFlag::DistractorNeverChosen:
      return with(t.distractorNeverChosen);
    case ItemFlag::PartlyRightNeverChosen:
      return with(t.partlyRightNeverChosen);
    case ItemFlag::RightLessThanDistractor:
      return with(t.rightLessThanDistractor);
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enum. ItemsSection shows this flag as a mark at the count and does not ask for
    // its words.
    case ItemFlag::FewAttempts:
      break;
  }
  return std::string(t.fewAttempts);
}

// A missing figure becomes a dash without its unit, so that it can't be mistaken for a measured
// zero.
std::string Optional(const std::optional<double>& x, int decimals, char point,
                     std::string_view unit = "") {
  return x ? Fixed(*x, decimals, point) + std::string(unit) : "–";
}

// The test's figures as a whole: one row under their names.
std::string TestFiguresTable(const TestFigures& f, const ReportTexts& t) {
  const char p = t.decimalPoint;
  // Names and values stand in pairs so that the header and the row built from them below can't get
  // out of step. The question mark after the consistency belongs to the note added under the table
  // when the figures are uncertain.
  const std::pair<std::string_view, std::string> figures[] = {
      {t.attempts, std::to_string(f.attempts)},
      {t.mean, Optional(f.mean, 2, p)},
      {t.median, Optional(f.median, 2, p)},
      {t.sd, Optional(f.standardDeviation, 2, p)},
      {t.skewness, Optional(f.skewness, 2, p)},
      {t.kurtosis, Optional(f.kurtosis, 2, p)},
      {t.consistency, Optional(f.consistency, 2, p, " %") + (f.uncertain ? "?" : "")},
      {t.errorRatio, Optional(f.errorRatio, 2, p, " %")},
      {t.standardError,
       Optional(f.standardError, 2, p) +
           (f.standardErrorPercent ? " (" + Fixed(*f.standardErrorPercent, 2, p) + " %)" : "")},
      {t.questionsFor70, Optional(f.questionsFor70, 0, p)},
      {t.questionsFor80, Optional(f.questionsFor80, 0, p)},
  };
  std::string head, row;
  for (const auto& [name, value] : figures) {
    head += "<th class=\"n\">" + Escaped(name) + "</th>";
    row += Td(value, true);
  }
  std::string out = "<table class=\"testfigures\">\n<thead><tr>" + head +
                    "</tr></thead>\n<tbody><tr>" + row + "</tr></tbody>\n</table>\n";
  if (f.uncertain) out += "<p class=\"note\">? " + Escaped(t.uncertainTest) + "</p>\n";
  return out;
}

std::string AnswerFlagWords(const AnswerNote& n, const ReportTexts& t) {
  switch (n.flag) {
    case AnswerFlag::TopGroupPrefersIt:
      return std::string(t.checkKey);
    case AnswerFlag::NeverChosen:
      return std::string(t.neverChosen);
    // The one answer flag whose words are followed by answer numbers, so it is put together after
    // the switch.
    case AnswerFlag::LessThanWrong:
      break;
  }
  std::string answers;
  for (int k : n.answers) answers += (answers.empty() ? "" : ", ") + std::to_string(k);
  return std::string(t.lessThanWrong) + " " + answers;
}

// Takes a fraction and shows a whole percentage: 0.64 becomes "64 %".
std::string Share(const std::optional<double>& x, char p) {
  return x ? Fixed(*x * 100, 0, p) + " %" : "–";
}

// A question's answers, under its row: answer 1 to 5 and no answer.
std::string AnswersRow(const ItemFigures& f, const ReportTexts& t) {
  const char p = t.decimalPoint;
  // One empty cell and one spanning seven make up the eight columns of the items table. A column
  // added there needs the colspan changed here.
  std::string out =
      "<tr class=\"answers\"><td></td><td colspan=\"7\"><table class=\"answers\">"
      "<thead><tr><th>" +
      Escaped(t.answer) + "</th><th class=\"n\">" + Escaped(t.chosen) + "</th><th class=\"n\">" +
      Escaped(t.topShare) + "</th><th class=\"n\">" + Escaped(t.bottomShare) +
      "</th><th class=\"n\">" + Escaped(t.pointBiserial) + "</th></tr></thead><tbody>";
  // Index 0 stands for no answer and is listed last. AnswerShown decides which of the six get a
  // row.
  for (const int k : {1, 2, 3, 4, 5, 0}) {
    if (!AnswerShown(f, k)) continue;
    const AnswerFigures& a = f.answers[static_cast<std::size_t>(k)];
    std::string name;
    if (k == 0) {
      name = Escaped(t.noAnswer);
    } else {
      const std::string& text = f.answerTexts[static_cast<std::size_t>(k)];
      // From here name is markup, already escaped, which is why it is later joined into a cell
      // directly and not through Td. A question without a text from a bank shows the bare number.
      name = std::to_string(k) +
             (text.empty() ? "" : ". " + Escaped(Shortened(text, kAnswerCharacters)));
      if (f.right[k]) name = "<span class=\"right\">" + name + " ✓</span>";
    }
    std::string flags;
    for (const AnswerNote& n : a.flags) flags += "<li>" + Escaped(AnswerFlagWords(n, t)) + "</li>";
    out += "<tr><td>" + name + (flags.empty() ? "" : "<ul class=\"flags\">" + flags + "</ul>") +
           "</td>" + Td(std::to_string(a.chosen), true) + Td(Share(a.topShare, p), true) +
           Td(Share(a.bottomShare, p), true) + Td(Optional(a.pointBiserial, 2, p), true) + "</tr>";
  }
  return out + "</tbody></table></td></tr>\n";
}

std::string ItemsSection(const TestItems& items, const ReportTexts& t) {
  const char p = t.decimalPoint;
  std::string out =
      "<h3>" + Escaped(t.items) + " — " + Escaped(VisibleText(items.bank)) + "</h3>\n";
  out += "<p class=\"note\">" + Escaped(t.itemsNote);
  // The sentences that follow are added only when they apply, so a plain note means that the key
  // came from the bank and both counts are zero.
  if (!items.keyFromBank) out += " " + Escaped(t.scoresFromJournal);
  if (items.notWritten > 0) {
    out += " " + Escaped(t.marksNotWritten) + ": " + std::to_string(items.notWritten) + ".";
  }
  if (items.unconfirmed > 0) {
    out += " " + Escaped(t.marksUnconfirmed) + ": " + std::to_string(items.unconfirmed) + ".";
  }
  out += "<br><span class=\"right\">✓</span> " + Escaped(t.rightAnswer) +
         "; <sup class=\"few\">*</sup> " + Escaped(t.fewAttempts) +
         "; <sup class=\"few\">?</sup> " + Escaped(t.uncertainAsked) + "</p>\n";
  out += "<h4>" + Escaped(t.testFigures) + "</h4>\n<p class=\"note\">" +
         Escaped(t.testFiguresNote) + "</p>\n" + TestFiguresTable(items.figures, t);
  out +=
      "<table class=\"items\">\n<colgroup><col class=\"num\"><col class=\"text\"><col "
      "class=\"asked\"><col class=\"facility\"><col class=\"discrimination\"><col "
      "class=\"bars\"><col class=\"missed\"><col class=\"time\"></colgroup>\n"
      "<thead><tr><th class=\"n\">" +
      Escaped(t.number) + "</th><th>" + Escaped(t.question) + "</th><th class=\"n\">" +
      Escaped(t.asked) + "</th><th class=\"n\">" + Escaped(t.facility) + "</th><th class=\"n\">" +
      Escaped(t.discrimination) + "</th><th>" + Escaped(t.answers) + "</th><th class=\"n\">" +
      Escaped(t.timeoutsEsc) + "</th><th class=\"n\">" + Escaped(t.medianTime) +
      "</th></tr></thead>\n<tbody>\n";
  // Sorts pointers, leaving the items themselves untouched. Flagged questions move to the front,
  // and the stable sort keeps the given order within both halves: with 2 and 4 flagged out of 1 to
  // 4, the table reads 2, 4, 1, 3.
  std::vector<const ItemFigures*> order;
  for (const auto& f : items.items) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](const ItemFigures* a, const ItemFigures* b) {
    return IsFlagged(*a) && !IsFlagged(*b);
  });
  for (const ItemFigures* f : order) {
    std::string flags;
    bool few = false;
    for (const auto& n : f->flags) {
      // Shown once under the table, and as a mark at the count.
      if (n.flag == ItemFlag::FewAttempts) {
        few = true;
        continue;
      }
      flags += "<li>" + Escaped(FlagWords(n, t)) + "</li>";
    }
    // Each question gives two table rows, this one and the one from AnswersRow. At the count, the
    // mark for few attempts takes precedence over the one for an uncertain count, so at most one
    // is shown. The interval needs both of its ends; with one missing it is left out.
    out += std::string(IsFlagged(*f) ? "<tr class=\"flagged\">" : "<tr>") +
           Td(std::to_string(f->number), true) + "<td>" +
           (f->text.empty()
                ? ""
                : "<div class=\"qtext\">" +
                      Escaped(VisibleText(Shortened(f->text, kQuestionCharacters))) + "</div>") +
           (flags.empty() ? "" : "<ul class=\"flags\">" + flags + "</ul>") + "</td>" +
           "<td class=\"n\">" + std::to_string(f->asked) +
           (few            ? "<sup class=\"few\">*</sup>"
            : f->uncertain ? "<sup class=\"few\">?</sup>"
                           : "") +
           "</td>" + Td(f->facility ? Fixed(*f->facility * 100, 0, p) + " %" : "–", true) +
           "<td class=\"n\">" + Escaped(f->discrimination ? Fixed(*f->discrimination, 2, p) : "–") +
           (f->discriminationLow && f->discriminationHigh
                ? "<div class=\"ci\" title=\"" + Escaped(t.interval) + "\">[" +
                      Fixed(*f->discriminationLow, 2, p) + "; " +
                      Fixed(*f->discriminationHigh, 2, p) + "]</div>"
                : "") +
           "</td><td>" + AnswerBars(*f, t) + "</td>" +
           Td(std::to_string(f->timeouts) + " / " + std::to_string(f->esc), true) +
           Td(Fixed(f->medianSeconds, 1, p) + " " + std::string(t.seconds), true) + "</tr>\n" +
           AnswersRow(*f, t);
  }
  out += "</tbody>\n</table>\n";
  return out;
}

void WriteTestSection(int test, const ReportResults& results, const ReportResults::Test* entries,
                      const std::vector<std::uint32_t>& order,
                      const std::vector<std::uint32_t>& groupOrder,
                      const std::vector<const TestItems*>& items, const ReportTexts& t,
                      const std::function<void(std::string_view)>& write) {
  static const ReportResults::Test kNone;
  const ReportResults::Test& r = entries != nullptr ? *entries : kNone;
  std::string out =
      "<section class=\"test\">\n<h2>" + Escaped(t.test) + " " + std::to_string(test) + "</h2>\n";
  out += "<div class=\"overview\">\n<table class=\"summary\">\n<thead><tr><th>" + Escaped(t.group) +
         "</th><th class=\"n\">" + Escaped(t.count) + "</th><th class=\"n\">" + Escaped(t.mean) +
         "</th><th class=\"n\">" + Escaped(t.median) + "</th><th class=\"n\">" + Escaped(t.lowest) +
         "</th><th class=\"n\">" + Escaped(t.highest) + "</th></tr></thead>\n<tbody>\n";
  // With a single group this row would repeat the group's own figures.
  if (r.groups.size() > 1) out += StatisticsRow(t.allGroups, r.all, t);
  // The map does the sorting: its key is the listing key, its value the name to show and the
  // marks. The marks are pointers into results, which must not change meanwhile.
  std::map<std::string, std::pair<std::string, const ReportResults::Marks*>> listed;
  for (const auto& [key, marks] : r.groups) {
    std::string shown = results.ShownGroup(key);
    // The listing key is taken before shown is moved into the map on the next line.
    std::string listing = ListingKey(shown, key);
    listed.emplace(std::move(listing), std::make_pair(std::move(shown), &marks));
  }
  for (const auto& [listing, group] : listed) out += StatisticsRow(group.first, *group.second, t);
  out += "</tbody>\n</table>\n" + Histogram(r.all.tally.Statistics(), t) + "\n</div>\n";

  // Pointers are sorted in place of the rows, which stay as they were added.
  std::vector<const ReportResults::Row*> sorted;
  sorted.reserve(r.rows.size());
  for (const auto& row : r.rows) sorted.push_back(&row);
  // Group by group (by GroupKey), in the order and under the names of the
  // table above, and by surname within a group.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&order, &groupOrder](const ReportResults::Row* a, const ReportResults::Row* b) {
                     // Compares ranks, not texts: order and groupOrder give the place of each name
                     // number, so a comparison costs a few lookups however long the names are.
                     // Rows equal in both keep the order in which they were added.
                     return std::tie(groupOrder[a->group], order[a->surname]) <
                            std::tie(groupOrder[b->group], order[b->surname]);
                   });
  out += "<h3>" + Escaped(t.students) + "</h3>\n<table class=\"students\">\n<thead><tr><th>" +
         Escaped(t.surname) + "</th><th>" + Escaped(t.group) + "</th><th class=\"n\">" +
         Escaped(t.mark) + "</th><th>" + Escaped(t.date) + "</th></tr></thead>\n<tbody>\n";
  for (const ReportResults::Row* e : sorted) {
    // The row holds the number of the group's key, not of a spelling; ShownGroup turns the key
    // into the name used in the table above.
    out += "<tr>" + TextCell(results.Name(e->surname)) +
           TextCell(results.ShownGroup(results.Name(e->group))) +
           Td(Fixed(e->mark, 2, t.decimalPoint), true) + Td(IsoDateOf(*e)) + "</tr>\n";
    // Passes the text on once it reaches 64 KiB, so a test with many students does not have to be
    // held in memory as a whole. The table is still open at that point, so the pieces have to be
    // written in order.
    if (out.size() >= 1 << 16) {
      write(out);
      out.clear();
    }
  }
  out += "</tbody>\n</table>\n";
  for (const TestItems* i : items) out += ItemsSection(*i, t);
  write(out + "</section>\n");
}

// A table's header from its columns: numbers to the right.
std::string HtmlHead(const std::vector<Column>& columns) {
  std::string out = "<thead><tr>";
  for (const Column& c : columns) {
    out += (c.align == Align::Right ? "<th class=\"n\">" : "<th>") + Escaped(c.title) + "</th>";
  }
  return out + "</tr></thead>\n";
}

// A table's row from its cells: numbers with two decimals, a blank number
// as the table's blank cell for its column, lines as a list.
std::string HtmlRow(const std::vector<Column>& columns, std::span<const Cell> row,
                    const std::vector<std::string>& blanks, const ReportTexts& t) {
  std::string out = "<tr>";
  // Stops at the shorter of the two, so a row with fewer cells than columns simply ends early.
  // blanks must have an entry for each column.
  for (std::size_t c = 0; c < row.size() && c < columns.size(); ++c) {
    const std::string_view text = row[c].text;
    if (columns[c].kind == CellKind::Lines) {
      out += text.empty() ? "<td></td>" : "<td><ul class=\"flags\">";
      // Walks from one line break to the next; the last piece ends at the text's end. For "a\nb"
      // the positions are 0 and 2, and at = 4 ends the loop. A break at the very end would add an
      // empty item. Empty text is excluded, because at = 0 would otherwise still give one.
      for (std::size_t at = 0; !text.empty() && at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out += "<li>" + Escaped(text.substr(at, end - at)) + "</li>";
        at = end + 1;
      }
      if (!text.empty()) out += "</ul></td>";
    } else if (columns[c].kind != CellKind::Number) {
      out += Td(text);
    } else if (text.empty()) {
      // Already a whole cell of markup, prepared by the caller, so it goes in without Td.
      out += blanks[c];
    } else {
      out += Td(Fixed(row[c].number, 2, t.decimalPoint), true);
    }
  }
  return out + "</tr>\n";
}

// The tests someone of the rows has a result for.
std::set<int> TestsTaken(const std::vector<const GradebookRow*>& rows) {
  std::set<int> tests;
  for (const GradebookRow* r : rows) {
    for (const auto& [test, mark] : r->marks) tests.insert(test);
  }
  return tests;
}

// One table per group of the class list, then the records of students not
// on it; a cell without a result on a test the group took is marked, not
// left blank, and one of a test the group never took stays blank.
std::string GradebookSection(const Gradebook& book, const ReportTexts& t) {
  // The gradebook's column titles come from the page's own texts, so they follow its language.
  const GradebookWords words = {
      std::string(t.surname), std::string(t.firstName), std::string(t.group),
      [&t](int test) { return std::string(t.test) + " " + std::to_string(test); },
      std::string(t.notes)};
  const std::string noResult = "<td class=\"none\">" + Escaped(t.noResult) + "</td>";
  // Builds one table for either kind of rows; output selects the columns and whether missing
  // results are marked.
  const auto table = [&](const std::vector<const GradebookRow*>& rows, GradebookOutput output) {
    const std::vector<Column> columns = GradebookColumns(book, output, words);
    // Without a result: marked on a test someone of the table took.
    const std::set<int> taken = TestsTaken(rows);
    std::vector<std::string> blanks;
    std::size_t test = 0;  // the marks' columns are the tests', in order
    for (const Column& c : columns) {
      const bool mark = c.kind == CellKind::Number;
      // The order of the conditions matters: book.tests is read only for a mark's column, since a
      // later column would find test past the end. If a group took test 3 but not test 1, its
      // empty cells under 3 are marked and those under 1 stay blank. Students not on the list are
      // never marked as missing a result.
      const bool marked =
          mark && output == GradebookOutput::Page && taken.contains(book.tests[test]);
      if (mark) ++test;
      blanks.emplace_back(marked ? noResult : "<td></td>");
    }
    std::string out = "<table class=\"gradebook\">\n" + HtmlHead(columns) + "<tbody>\n";
    for (const GradebookRow* r : rows) {
      out += HtmlRow(columns, GradebookCells(book, output, *r).Cells(), blanks, t);
    }
    return out + "</tbody>\n</table>\n";
  };
  std::string out = "<section class=\"test\">\n<h2>" + Escaped(t.gradebook) +
                    "</h2>\n<p class=\"note\">" + Escaped(t.gradebookNote) + "</p>\n";
  // The map alone would sort the groups by their text. The vector keeps the order in which they
  // first appear in the book, and a group whose rows are not adjacent still gets a single table.
  std::vector<std::string> groups;
  std::map<std::string, std::vector<const GradebookRow*>> byGroup;
  for (const auto& r : book.rows) {
    if (!byGroup.contains(r.group)) groups.push_back(r.group);
    byGroup[r.group].push_back(&r);
  }
  for (const auto& g : groups) {
    out += "<h3>" + Escaped(t.group) + " " + Escaped(VisibleText(g)) + "</h3>\n" +
           table(byGroup[g], GradebookOutput::Page);
  }
  if (!book.notListed.empty()) {
    std::vector<const GradebookRow*> rows;
    for (const auto& r : book.notListed) rows.push_back(&r);
    // Their groups as typed, since they belong to no group of the list.
    out += "<h3>" + Escaped(t.notListed) + "</h3>\n" + table(rows, GradebookOutput::PageNotListed);
  }
  return out + "</section>\n";
}

}  // namespace

// A NaN does not order against other marks and would break the map's sorting, so it is counted
// apart. It still adds to count_, which Median relies on for its places.
void MarkCounts::Add(float mark) {
  ++count_;
  if (std::isnan(mark)) {
    ++unordered_;
  } else {
    ++counts_[mark];
  }
}

// Works on how often each mark occurs, so its cost depends on the number of different marks, not
// of students. Without marks the result is 0.
double MarkCounts::Median() const {
  if (count_ == 0) return 0;
  // The mark at a place in the ascending order.
  auto at = [this](int place) -> float {
    // Adds up the counts in ascending order until they pass the place, which starts from 0. With 3
    // once and 4 twice, place 0 gives 3 and places 1 and 2 give 4.
    int seen = 0;
    for (const auto& [mark, n] : counts_) {
      seen += n;
      if (place < seen) return mark;
    }
    // Reached when the place lies beyond the ordered marks, among the NaN ones: they count as
    // standing after all the others.
    return std::numeric_limits<float>::quiet_NaN();
  };
  const int n = count_;
  // Five marks take the one at place 2; four take the mean of places 1 and 2. The cast makes the
  // sum a double, so adding two floats loses nothing.
  return n % 2 == 1 ? at(n / 2) : (static_cast<double>(at(n / 2 - 1)) + at(n / 2)) / 2;
}

// Gives each different text one number, its index in names_. A text seen before gets its old
// number back, so rows stay small and equal names have equal numbers. Surnames and group keys
// share the table, and one text used as both has one number.
std::uint32_t ReportResults::NameOf(const std::string& text) {
  const auto [it, added] = nameIndex_.try_emplace(text, static_cast<std::uint32_t>(names_.size()));
  if (added) names_.push_back(text);
  return it->second;
}

void ReportResults::Add(const ResultEntry& e) {
  Test& test = tests_[e.test];
  test.all.tally.Add(e.mark);
  test.all.counts.Add(e.mark);
  // Results are gathered under the key, so different spellings with the same key land in one
  // group. The spelling itself is only counted, for choosing the name to show.
  const std::string key = keys_.Of(e.group);
  Marks& group = test.groups[key];
  group.tally.Add(e.mark);
  group.counts.Add(e.mark);
  spellings_[key].Add(e.group);
  // The row refers to the group by its key. GroupOrder and ShownGroup depend on this.
  test.rows.push_back(Row{NameOf(e.surname), NameOf(key), e.mark, e.year, e.month, e.day});
}

// Replaces everything held so far, spellings from ListGroup included; those have to be listed
// again afterwards if they are to count.
ReportResults& ReportResults::operator=(const std::vector<ResultEntry>& entries) {
  *this = ReportResults();
  for (const auto& e : entries) Add(e);
  return *this;
}

// Records a spelling without adding a result, so a group that is only listed gets no row in the
// tables of a test. Its key has to agree with the one Add uses, or the two would not meet in one
// entry.
void ReportResults::ListGroup(const std::string& spelling) {
  spellings_[GroupKey(spelling)].List(spelling);
}

// The key must have come in through Add or ListGroup; at() throws for any other.
std::string ReportResults::ShownGroup(const std::string& key) const {
  return spellings_.at(key).MostUsed();
}

// Ranks the groups for sorting rows, by the same listing key as the summary table, so that both
// show the groups in one order. The result is indexed by name number.
std::vector<std::uint32_t> ReportResults::GroupOrder() const {
  std::map<std::string, std::uint32_t> listed;  // by ListingKey, each group's name
  for (const auto& [key, spellings] : spellings_) {
    // A group that was only listed has no name number, and no row refers to it, so it takes no
    // place.
    if (const auto name = nameIndex_.find(key); name != nameIndex_.end()) {
      listed.emplace(ListingKey(spellings.MostUsed(), key), name->second);
    }
  }
  // Names that are not group keys keep a 0 here. That does no harm as long as the table is read
  // only with a row's group number.
  std::vector<std::uint32_t> order(names_.size());
  std::uint32_t place = 0;
  for (const auto& [listing, name] : listed) order[name] = place++;
  return order;
}

// Ranks all names by comparing their bytes, once for the whole page, so that the sections need not
// compare texts again.
std::vector<std::uint32_t> ReportResults::NameOrder() const {
  std::vector<std::uint32_t> byText(names_.size());
  for (std::uint32_t i = 0; i < byText.size(); ++i) byText[i] = i;
  std::sort(byText.begin(), byText.end(),
            [this](std::uint32_t a, std::uint32_t b) { return names_[a] < names_[b]; });
  // Turns the sorted list round, from name at a place to place of a name. For names Z, A, M the
  // sorted numbers are 1, 2, 0 and the result is 2, 0, 1.
  std::vector<std::uint32_t> order(names_.size());
  for (std::uint32_t place = 0; place < byText.size(); ++place) order[byText[place]] = place;
  return order;
}

// The pieces form a valid page only when joined in the order of the calls. Nothing here reports a
// failed write; that is left to whoever supplies the callback.
void WriteReportPage(const ReportInput& input, const ReportTexts& t,
                     const std::function<void(std::string_view)>& write) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + std::string(t.language) +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                    "content=\"width=device-width, initial-scale=1\">\n<title>" +
                    Escaped(t.title) + "</title>\n<style>" + std::string(kStyle) +
                    "</style>\n</head>\n<body>\n<h1>" + Escaped(t.title) + "</h1>\n";
  out += "<p class=\"source\">" + Escaped(t.madeFrom) + ": " + Escaped(VisibleText(input.sources)) +
         (input.noJournal ? " (" + Escaped(t.noJournal) + ")" : "") + "; " + Escaped(t.made) + " " +
         Escaped(input.made) + "</p>\n";
  if (input.gradebook) out += GradebookSection(*input.gradebook, t);
  write(out);
  const auto& results = input.results.Tests();
  // Collects the tests of the results and of the journal in one ordered map, so each gets one
  // section. The bare lookup for each test with results creates an empty entry, without which a
  // test with no items would be left out.
  std::map<int, std::vector<const TestItems*>> itemsOf;
  for (const auto& [test, r] : results) itemsOf[test];
  for (const auto& i : input.items) {
    // A test in the journal only still gets its section.
    itemsOf[i.test].push_back(&i);
  }
  // Computed once here and shared by the sections, since the name numbers are common to all tests.
  const std::vector<std::uint32_t> order = input.results.NameOrder();
  const std::vector<std::uint32_t> groupOrder = input.results.GroupOrder();
  for (const auto& [test, items] : itemsOf) {
    const auto r = results.find(test);
    // A null pointer tells the section that the results have nothing for this test.
    WriteTestSection(test, input.results, r == results.end() ? nullptr : &r->second, order,
                     groupOrder, items, t, write);
  }
  if (itemsOf.empty()) write("<p>" + Escaped(t.noResults) + "</p>\n");
  write("</body>\n</html>\n");
}

// Holds the whole page in memory; WriteReportPage with a callback avoids that.
std::string ReportPage(const ReportInput& input, const ReportTexts& t) {
  std::string page;
  WriteReportPage(input, t, [&page](std::string_view piece) { page.append(piece); });
  return page;
}

}  // namespace exam::admin
