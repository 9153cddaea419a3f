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

std::vector<ResultEntry> Filtered(const std::vector<ResultEntry>& entries,
                                  const ResultsFilter& filter) {
  // Groups are stored with Latin letters in capitals and Cyrillic ones as
  // typed: both sides are folded.
  const std::optional<std::string> group =
      filter.group ? std::optional<std::string>(UpperCaseLetters(*filter.group)) : std::nullopt;
  std::vector<ResultEntry> out;
  for (const auto& e : entries) {
    if (filter.test && e.test != *filter.test) continue;
    if (group && UpperCaseLetters(e.group) != *group) continue;
    out.push_back(e);
  }
  return out;
}

std::string IsoDate(const ResultEntry& e) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", e.year, e.month, e.day);
  return buf;
}

std::string ResultsTable(const std::vector<ResultEntry>& entries) {
  const std::string surnameTitle = Tr("Surname"), groupTitle = Tr("Group"), markTitle = Tr("Mark"),
                    testTitle = Tr("Test");
  std::size_t surname = Width(surnameTitle), group = Width(groupTitle), mark = Width(markTitle);
  const std::size_t test = std::max<std::size_t>(4, Width(testTitle));
  for (const auto& e : entries) {
    surname = std::max(surname, Width(e.surname));
    group = std::max(group, Width(e.group));
    mark = std::max(mark, DecimalText(e.mark).size());
  }
  auto row = [&](std::string s, std::string g, std::string m, std::string t, std::string d) {
    std::string line = PadRight(std::move(s), surname) + "  " + PadRight(std::move(g), group) +
                       "  " + PadLeft(std::move(m), mark) + "  " + PadLeft(std::move(t), test) +
                       "  " + std::move(d);
    return line + "\n";
  };
  std::string out = row(surnameTitle, groupTitle, markTitle, testTitle, Tr("Date"));
  for (const auto& e : entries) {
    out += row(e.surname, e.group, DecimalText(e.mark), std::to_string(e.test), IsoDate(e));
  }
  return out;
}

std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options) {
  const char d = options.delimiter;
  const char point = d == ';' ? ',' : '.';
  std::string out = "\xEF\xBB\xBF";
  out += std::string(Tr("Surname")) + d + Tr("Group") + d + Tr("Mark") + d + Tr("Test") + d +
         Tr("Date") + "\r\n";
  for (const auto& e : entries) {
    out += CsvCell(e.surname, d, true) + d + CsvCell(e.group, d, true) + d +
           MarkCell(e.mark, point) + d + std::to_string(e.test) + d + IsoDate(e) + "\r\n";
  }
  return out;
}

}  // namespace exam::admin
