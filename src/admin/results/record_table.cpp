#include "admin/results/record_table.h"

#include <algorithm>
#include <cstdio>

#include "admin/core/number_format.h"
#include "admin/core/text_case.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "base/number_text.h"

namespace exam::admin {
namespace {

// Characters on the terminal: one for every UTF-8 character here, since
// all of them come from CP866.
std::size_t Width(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string PadRight(std::string text, std::size_t width) {
  const std::size_t w = Width(text);
  if (w < width) text.append(width - w, ' ');
  return text;
}

std::string PadLeft(std::string text, std::size_t width) {
  const std::size_t w = Width(text);
  if (w < width) text.insert(0, width - w, ' ');
  return text;
}

}  // namespace

// A cell that a spreadsheet would take for a formula gets a single quote in
// front and is quoted as a whole, as OWASP advises against CSV injection.
std::string CsvCell(std::string cell, char delimiter, bool typedByStudent) {
  const bool inert = typedByStudent && !cell.empty() &&
                     std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
  if (inert) cell.insert(0, 1, '\'');
  const bool quote =
      inert || cell.find_first_of(std::string("\"\r\n") + delimiter) != std::string::npos;
  if (!quote) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

namespace {

std::string MarkCell(float mark, char decimalPoint) {
  std::string text = DecimalText(mark);
  if (decimalPoint != '.') std::replace(text.begin(), text.end(), '.', decimalPoint);
  return text;
}

}  // namespace

ResultsSelection::ResultsSelection(const ResultsFilter& filter) : test_(filter.test) {
  // Groups are stored with Latin letters in capitals and Cyrillic ones as
  // typed: both sides are folded.
  if (filter.group) group_ = UpperCaseLetters(*filter.group);
}

bool ResultsSelection::Matches(const ResultEntry& e) const {
  if (test_ && e.test != *test_) return false;
  return !group_ || UpperCaseLetters(e.group) == *group_;
}

std::vector<ResultEntry> Filtered(const std::vector<ResultEntry>& entries,
                                  const ResultsFilter& filter) {
  const ResultsSelection selection(filter);
  std::vector<ResultEntry> out;
  for (const auto& e : entries) {
    if (selection.Matches(e)) out.push_back(e);
  }
  return out;
}

std::string IsoDate(const ResultEntry& e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", e.year, e.month, e.day);
  return buf;
}

ResultsTableLayout::ResultsTableLayout()
    : surname_(Width(Tr("Surname"))),
      group_(Width(Tr("Group"))),
      mark_(Width(Tr("Mark"))),
      test_(std::max<std::size_t>(4, Width(Tr("Test")))) {}

void ResultsTableLayout::Fit(const ResultEntry& e) {
  surname_ = std::max(surname_, Width(e.surname));
  group_ = std::max(group_, Width(e.group));
  mark_ = std::max(mark_, DecimalText(e.mark).size());
}

std::string ResultsTableLayout::Line(std::string s, std::string g, std::string m, std::string t,
                                     std::string d) const {
  std::string line = PadRight(std::move(s), surname_) + "  " + PadRight(std::move(g), group_) +
                     "  " + PadLeft(std::move(m), mark_) + "  " + PadLeft(std::move(t), test_) +
                     "  " + std::move(d);
  return line + "\n";
}

std::string ResultsTableLayout::Header() const {
  return Line(Tr("Surname"), Tr("Group"), Tr("Mark"), Tr("Test"), Tr("Date"));
}

std::string ResultsTableLayout::Row(const ResultEntry& e) const {
  return Line(e.surname, e.group, DecimalText(e.mark), std::to_string(e.test), IsoDate(e));
}

std::string ResultsTable(const std::vector<ResultEntry>& entries) {
  ResultsTableLayout layout;
  for (const auto& e : entries) layout.Fit(e);
  std::string out = layout.Header();
  for (const auto& e : entries) out += layout.Row(e);
  return out;
}

std::string ResultsCsvHeader(const CsvOptions& options) {
  const char d = options.delimiter;
  return "\xEF\xBB\xBF" + std::string(Tr("Surname")) + d + Tr("Group") + d + Tr("Mark") + d +
         Tr("Test") + d + Tr("Date") + "\r\n";
}

std::string ResultsCsvRow(const ResultEntry& e, const CsvOptions& options) {
  const char d = options.delimiter;
  const char point = d == ';' ? ',' : '.';
  return CsvCell(e.surname, d, true) + d + CsvCell(e.group, d, true) + d + MarkCell(e.mark, point) +
         d + std::to_string(e.test) + d + IsoDate(e) + "\r\n";
}

std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options) {
  std::string out = ResultsCsvHeader(options);
  for (const auto& e : entries) out += ResultsCsvRow(e, options);
  return out;
}

}  // namespace exam::admin
