/*
 * Chooses a question format and runs its parser. All lookups go through kSourceFormats, by name,
 * by file extension or by the evidence in the text, and return a pointer into that static table,
 * or null. ParseSource then takes the chosen entry, checks the encoding and calls the entry's
 * parser.
 */
#include "admin/sources/source_format.h"

#include <filesystem>

#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/sources/aiken_parser.h"
#include "admin/sources/format_detection.h"
#include "admin/sources/gift_parser.h"
#include "admin/sources/moodle_xml_parser.h"

namespace exam::admin {
namespace {

// A named array, because the table holds a span that refers to it and needs storage that lasts as
// long as the table.
constexpr std::string_view kMoodleXmlAliases[] = {"moodle-xml"};

// The order shows: it is the order of the names in messages, and FormatOfContent settles ties by
// it.
constexpr SourceFormat kSourceFormats[] = {
    {"gift", {}, ".gift", "GIFT", ParseGift, GiftEvidence},
    {"aiken", {}, ".aiken", "Aiken", ParseAiken, AikenEvidence},
    {"xml", kMoodleXmlAliases, ".xml", "Moodle XML", ParseMoodleXml, MoodleXmlEvidence},
};

}  // namespace

std::span<const SourceFormat> SourceFormats() { return kSourceFormats; }

// Names and aliases must match exactly, including case.
const SourceFormat* FormatNamed(std::string_view name) {
  for (const SourceFormat& format : kSourceFormats) {
    if (format.name == name) return &format;
    for (const std::string_view alias : format.aliases) {
      if (alias == name) return &format;
    }
  }
  return nullptr;
}

const SourceFormat* FormatOfFile(std::string_view path) {
  // Just the last extension counts, with its dot: "bank.old.GIFT" gives ".GIFT", then ".gift". A
  // file called just ".gift" has no extension for std::filesystem, so it finds no format.
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const SourceFormat& format : kSourceFormats) {
    if (format.extension == extension) return &format;
  }
  return nullptr;
}

const SourceFormat* FormatOfContent(std::string_view text) {
  text = WithoutByteOrderMark(text);
  const SourceFormat* best = nullptr;
  int most = 0;
  for (const SourceFormat& format : kSourceFormats) {
    const int evidence = format.evidence(text);
    // Strictly greater, so the earlier format keeps a tie and a format with no evidence cannot
    // win. Scores of 3, 3 and 0 choose GIFT.
    if (evidence > most) {
      best = &format;
      most = evidence;
    }
  }
  return best;
}

std::vector<std::string> FormatNamesAndAliases() {
  std::vector<std::string> names;
  for (const SourceFormat& format : kSourceFormats) {
    names.emplace_back(format.name);
    for (const std::string_view alias : format.aliases) names.emplace_back(alias);
  }
  return names;
}

std::string FormatNamesChoice() {
  std::string out;
  for (const SourceFormat& format : kSourceFormats) {
    out.append(out.empty() ? "" : "|").append(format.name);
  }
  return out;
}

std::string FormatNamesInWords() {
  std::string out;
  const std::size_t count = std::size(kSourceFormats);
  for (std::size_t i = 0; i < count; ++i) {
    // The last name gets " or " in front and the middle ones a comma: "gift, aiken or xml".
    if (i > 0) out += i + 1 == count ? std::string(Tr(" or ")) : std::string(", ");
    out += kSourceFormats[i].name;
  }
  return out;
}

SourceBank ParseSource(std::string_view bytes, const SourceFormat& format,
                       const std::string& fileName, Diagnostics& diagnostics) {
  // The message templates are passed untranslated, marked by TrLater. When the check fails the
  // parser is not run, and the caller gets an empty bank.
  if (!CheckUtf8(bytes, fileName,
                 TrLater("the source is in {1}, not UTF-8; convert it with: iconv -f {2} -t "
                         "utf-8 {3} > {4}"),
                 TrLater("the source is not UTF-8 (invalid bytes here); save it as UTF-8"),
                 diagnostics)) {
    return {};
  }
  // The mark is removed here because the parsers expect text without one.
  return format.parse(WithoutByteOrderMark(bytes), fileName, diagnostics);
}

}  // namespace exam::admin
