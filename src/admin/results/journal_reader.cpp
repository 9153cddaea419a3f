/*
 * Splits the journal's bytes into lines and parses each into an entry or a damaged-line note, then
 * picks out the entries that pass a filter. Both steps keep the order they are given, and a bad
 * line does not stop the reading.
 */
#include "admin/results/journal_reader.h"

#include <filesystem>

#include "admin/core/text_case.h"

namespace exam::admin {
namespace {

bool Blank(std::string_view line) {
  // The \r makes an empty line ended by CR LF count as blank.
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

JournalLog ReadJournal(std::string_view bytes) {
  JournalLog log;
  int number = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // Counted before the blank test, so the numbers kept match the file's own lines.
    ++number;
    if (Blank(line)) continue;
    std::string error;
    if (auto entry = ParseJournalLine(line, error)) {
      log.entries.push_back({std::move(*entry), number});
    } else {
      log.damaged.push_back({number, error});
    }
  }
  return log;
}

std::vector<JournalEntry> Filtered(const std::vector<JournalLine>& lines,
                                   const JournalFilter& filter) {
  // What a teacher types matches Latin and Cyrillic letters in either case.
  auto folded = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string>(UpperCaseLetters(*text)) : std::nullopt;
  };
  const auto group = folded(filter.group);
  const auto surname = folded(filter.surname);
  // Only the file name is compared, so "banks/work1.dan" finds "work1.dan"; unlike group and
  // surname, its case counts.
  const auto bank =
      filter.bank
          ? std::optional<std::string>(std::filesystem::path(*filter.bank).filename().string())
          : std::nullopt;
  std::vector<JournalEntry> out;
  for (const auto& l : lines) {
    const JournalEntry& e = l.entry;
    if (filter.test && e.test != *filter.test) continue;
    if (group && UpperCaseLetters(e.group) != *group) continue;
    if (surname && UpperCaseLetters(e.surname) != *surname) continue;
    if (bank && e.bank != *bank) continue;
    out.push_back(e);
  }
  return out;
}

}  // namespace exam::admin
