/*
 * Splits journal bytes into numbered entries and damaged lines, and picks out the entries that
 * meet a filter. ReadJournal leaves the verdict on each line to ParseJournalLine; Filtered then
 * works on the entries it gathered, comparing surnames and groups in folded form.
 */
#include "admin/journal_reader.h"

#include <filesystem>

#include "console/cp866.h"
#include "console/number_text.h"

namespace exam::admin {
namespace {

// A surname as a teacher may type it: Latin and Cyrillic letters in
// either case.
std::string FoldedName(std::string_view utf8) {
  // CP866 has one byte a letter, with the small Cyrillic letters in two runs at different
  // distances from their capitals: 0xA0 becomes 0x80, but 0xE0 becomes 0x90. No result falls into
  // a range tested later, so no letter is moved twice.
  std::string cp = Utf8ToCp866(utf8);
  for (char& ch : cp) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (c >= 0xA0 && c <= 0xAF) c = static_cast<unsigned char>(c - 0x20);  // а to п
    if (c >= 0xE0 && c <= 0xEF) c = static_cast<unsigned char>(c - 0x50);  // р to я
    if (c == 0xF1) c = 0xF0;                                               // ё
    ch = static_cast<char>(c);
  }
  return cp;
}

bool Blank(std::string_view line) {
  // The CR counts as blank because splitting CR LF text at LF leaves it on the line.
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
  // Surnames and groups are stored with Latin letters in capitals.
  auto upper = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string>(UpperText(*text)) : std::nullopt;
  };
  const auto group = upper(filter.group);
  const auto surname =
      filter.surname ? std::optional<std::string>(FoldedName(*filter.surname)) : std::nullopt;
  // Only the file name is compared, and exactly: "banks/work1.dan" finds entries whose bank is
  // "work1.dan".
  const auto bank =
      filter.bank
          ? std::optional<std::string>(std::filesystem::path(*filter.bank).filename().string())
          : std::nullopt;
  std::vector<JournalEntry> out;
  for (const auto& l : lines) {
    const JournalEntry& e = l.entry;
    if (filter.test && e.test != *filter.test) continue;
    if (group && UpperText(e.group) != *group) continue;
    if (surname && FoldedName(e.surname) != *surname) continue;
    if (bank && e.bank != *bank) continue;
    out.push_back(e);
  }
  return out;
}

}  // namespace exam::admin
