// The three question formats examctl reads, and the choice among them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "admin/core/diagnostics.h"
#include "admin/sources/bank_source.h"
#include "admin/sources/format_detection.h"

namespace exam::admin {

// "gift", "aiken", "xml" (or "moodle-xml"), as --format names them.
std::optional<SourceFormat> FormatNamed(std::string_view name);

// By extension: .gift, .aiken, .xml; nothing for any other (.txt is
// either: Moodle saves GIFT so; see format_detection.h).
std::optional<SourceFormat> FormatOfFile(std::string_view path);

// Checks that the source is UTF-8 (a byte-order mark is allowed; a source
// in a Cyrillic code page gets the iconv command that converts it), then
// parses it in the given format.
SourceBank ParseSource(std::string_view bytes, SourceFormat format, const std::string& fileName,
                       Diagnostics& diagnostics);

}  // namespace exam::admin
