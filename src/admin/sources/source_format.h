// The question formats examctl reads, as one table: a new format is one
// entry of it (and its parser).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"

namespace exam::admin {

struct SourceFormat {
  std::string_view name;                      // as --format names it: "gift"
  std::span<const std::string_view> aliases;  // other names --format takes
  std::string_view extension;                 // of a file in it, lower case: ".gift"
  std::string_view title;                     // in messages: "GIFT"
  // Reads the source, UTF-8 without a byte-order mark.
  SourceBank (*parse)(std::string_view utf8, const std::string& fileName, Diagnostics& diagnostics);
  // How much of a text reads as this format (see format_detection.h), for
  // a source whose name does not tell.
  int (*evidence)(std::string_view text);
};

// Every format, in the order messages and --format list them. A format is
// handed around as a pointer into this table.
std::span<const SourceFormat> SourceFormats();

// The format --format names, by its name or an alias; nothing for any other.
const SourceFormat* FormatNamed(std::string_view name);

// By extension, in either case: .gift, .aiken, .xml; nothing for any other
// (.txt is either: Moodle saves GIFT so).
const SourceFormat* FormatOfFile(std::string_view path);

// By what the text holds: the format with the most evidence, the first of
// the table among equals; nothing when none has any.
const SourceFormat* FormatOfContent(std::string_view text);

// Every name and alias --format takes; the names alone as "gift|aiken|xml"
// and as "gift, aiken or xml" for messages.
std::vector<std::string> FormatNamesAndAliases();
std::string FormatNamesChoice();
std::string FormatNamesInWords();

// Checks that the source is UTF-8 (a byte-order mark is allowed; a source
// in a Cyrillic code page gets the iconv command that converts it), then
// parses it in the given format.
SourceBank ParseSource(std::string_view bytes, const SourceFormat& format,
                       const std::string& fileName, Diagnostics& diagnostics);

}  // namespace exam::admin
