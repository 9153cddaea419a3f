#include "admin/results/record_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "admin/core/group_key.h"
#include "admin/core/number_format.h"
#include "admin/core/text_pieces.h"
#include "admin/core/translation.h"
#include "base/cp866.h"
#include "base/number_text.h"

namespace exam::admin {
namespace {

// Characters on the terminal: all of them come from CP866.
std::size_t Width(std::string_view utf8) { return Utf8Characters(utf8); }

// text, then spaces up to width; or the spaces first.
void AppendPadded(std::string& out, std::string_view text, std::size_t width, bool right) {
  const std::size_t w = Width(text);
  if (right && w < width) out.append(width - w, ' ');
  out.append(text);
  if (!right && w < width) out.append(width - w, ' ');
}

}  // namespace

ResultsSelection::ResultsSelection(const ResultsFilter& filter) : test_(filter.test) {
  // Groups are stored with Latin letters in capitals and Cyrillic ones as
  // typed: both sides are folded.
  if (filter.group) group_ = GroupKey(*filter.group);
}

bool ResultsSelection::Matches(const ResultEntry& e) const {
  if (test_ && e.test != *test_) return false;
  return !group_ || GroupKey(e.group) == *group_;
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

namespace {

// "2026-09-01" into out (room for 32), its length returned.
std::size_t WriteIsoDate(const ResultEntry& e, char* out) {
  if (e.year >= 0 && e.year <= 9999 && e.month >= 0 && e.month <= 99 && e.day >= 0 && e.day <= 99) {
    // The record's four-digit year and two-digit month and day, without
    // printf: a results file has a date a line.
    const int digits[] = {e.year / 1000, e.year / 100 % 10, e.year / 10 % 10, e.year % 10,
                          e.month / 10,  e.month % 10,      e.day / 10,       e.day % 10};
    const std::string_view layout = "dddd-dd-dd";
    std::size_t d = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
      out[i] = layout[i] == 'd' ? static_cast<char>('0' + digits[d++]) : '-';
    }
    return layout.size();
  }
  const int n = std::snprintf(out, 32, "%04d-%02d-%02d", e.year, e.month, e.day);
  return static_cast<std::size_t>(std::clamp(n, 0, 31));
}

// A mark's text; marks repeat, so the last few texts are kept.
std::string_view MarkText(float mark) {
  struct Kept {
    std::uint32_t bits = 0;
    bool set = false;
    std::string text;
  };
  static thread_local std::array<Kept, 64> kept;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &mark, sizeof bits);
  // Fibonacci hashing: the top bits of the product spread marks whose low
  // bits are all zero (5, 4.5, 3) over the slots.
  Kept& k = kept[(bits * 2654435769U) >> 26];
  if (!k.set || k.bits != bits) {
    k.bits = bits;
    k.set = true;
    k.text = DecimalText(mark);
  }
  return k.text;
}

}  // namespace

std::string IsoDate(const ResultEntry& e) {
  char text[32];
  return std::string(text, WriteIsoDate(e, text));
}

ResultsRowTexts::ResultsRowTexts(const ResultEntry& e, char decimalPoint)
    : surname_(e.surname), group_(e.group) {
  const std::string_view mark = MarkText(e.mark);
  markSize_ = std::min(mark.size(), sizeof mark_);
  std::copy_n(mark.begin(), markSize_, mark_);
  if (decimalPoint != '.') std::replace(mark_, mark_ + markSize_, '.', decimalPoint);
  testSize_ =
      static_cast<std::size_t>(std::to_chars(test_, test_ + sizeof test_, e.test).ptr - test_);
  dateSize_ = WriteIsoDate(e, date_);
}

ResultsTableLayout::ResultsTableLayout()
    : surname_(Width(Tr("Surname"))),
      group_(Width(Tr("Group"))),
      mark_(Width(Tr("Mark"))),
      test_(std::max<std::size_t>(4, Width(Tr("Test")))) {}

void ResultsTableLayout::Fit(const ResultsTableRow& row) {
  surname_ = std::max(surname_, Width(row.surname));
  group_ = std::max(group_, Width(row.group));
  mark_ = std::max(mark_, row.mark.size());
}

std::string ResultsTableLayout::Header() const {
  std::string out;
  AppendRow({Tr("Surname"), Tr("Group"), Tr("Mark"), Tr("Test"), Tr("Date")}, out);
  return out;
}

void ResultsTableLayout::AppendRow(const ResultsTableRow& row, std::string& out) const {
  // A row of the usual size is put together in place and added at once.
  constexpr std::size_t kRow = 512;
  const std::size_t longest = row.surname.size() + surname_ + row.group.size() + group_ +
                              row.mark.size() + mark_ + row.test.size() + test_ + row.date.size() +
                              9;
  if (longest <= kRow) {
    char line[kRow];
    char* p = line;
    const auto put = [&p](std::string_view text, std::size_t width, bool right) {
      const std::size_t w = Width(text);
      const std::size_t pad = w < width ? width - w : 0;
      if (right) p = std::fill_n(p, pad, ' ');
      p = std::copy(text.begin(), text.end(), p);
      if (!right) p = std::fill_n(p, pad, ' ');
    };
    put(row.surname, surname_, false);
    p = std::fill_n(p, 2, ' ');
    put(row.group, group_, false);
    p = std::fill_n(p, 2, ' ');
    put(row.mark, mark_, true);
    p = std::fill_n(p, 2, ' ');
    put(row.test, test_, true);
    p = std::fill_n(p, 2, ' ');
    p = std::copy(row.date.begin(), row.date.end(), p);
    *p++ = '\n';
    out.append(line, static_cast<std::size_t>(p - line));
    return;
  }
  AppendPadded(out, row.surname, surname_, false);
  out.append("  ");
  AppendPadded(out, row.group, group_, false);
  out.append("  ");
  AppendPadded(out, row.mark, mark_, true);
  out.append("  ");
  AppendPadded(out, row.test, test_, true);
  out.append("  ");
  out.append(row.date);
  out.push_back('\n');
}

std::string ResultsTable(const std::vector<ResultEntry>& entries, char decimalPoint) {
  ResultsTableLayout layout;
  for (const auto& e : entries) layout.Fit(ResultsRowTexts(e, decimalPoint).Row());
  std::string out = layout.Header();
  for (const auto& e : entries) layout.AppendRow(ResultsRowTexts(e, decimalPoint).Row(), out);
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
  return CsvCell(e.surname, d, true) + d + CsvCell(e.group, d, true) + d + CsvMark(e.mark, point) +
         d + std::to_string(e.test) + d + IsoDate(e) + "\r\n";
}

std::string ResultsCsv(const std::vector<ResultEntry>& entries, const CsvOptions& options) {
  std::string out = ResultsCsvHeader(options);
  for (const auto& e : entries) out += ResultsCsvRow(e, options);
  return out;
}

namespace {

constexpr std::array<const char*, 5> kHeader = {TrLater("Surname"), TrLater("Group"),
                                                TrLater("Mark"), TrLater("Test"), TrLater("Date")};

}  // namespace

std::vector<std::string> ResultsSheetHeader() {
  std::vector<std::string> header;
  for (const char* name : kHeader) header.emplace_back(Tr(name));
  return header;
}

std::vector<XlsxCell> ResultsSheetRow(const ResultEntry& e) {
  return {e.surname, e.group, static_cast<double>(e.mark), static_cast<double>(e.test),
          XlsxDay{e.year, e.month, e.day}};
}

}  // namespace exam::admin
