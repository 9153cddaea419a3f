#include "admin/sources/source_format.h"

#include <filesystem>

#include "admin/core/line_index.h"
#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/sources/aiken_parser.h"
#include "admin/sources/format_detection.h"
#include "admin/sources/gift_parser.h"
#include "admin/sources/moodle_xml_parser.h"

namespace exam::admin {

std::optional<SourceFormat> FormatNamed(std::string_view name) {
  if (name == "gift") return SourceFormat::Gift;
  if (name == "aiken") return SourceFormat::Aiken;
  if (name == "xml" || name == "moodle-xml") return SourceFormat::MoodleXml;
  return std::nullopt;
}

std::optional<SourceFormat> FormatOfFile(std::string_view path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".gift") return SourceFormat::Gift;
  if (extension == ".aiken") return SourceFormat::Aiken;
  if (extension == ".xml") return SourceFormat::MoodleXml;
  return std::nullopt;
}

SourceBank ParseSource(std::string_view bytes, SourceFormat format, const std::string& fileName,
                       Diagnostics& diagnostics) {
  if (!CheckUtf8(bytes, fileName,
                 TrLater("the source is in {1}, not UTF-8; convert it with: iconv -f {2} -t "
                         "utf-8 {3} > {4}"),
                 TrLater("the source is not UTF-8 (invalid bytes here); save it as UTF-8"),
                 diagnostics)) {
    return {};
  }
  const std::string_view text = WithoutByteOrderMark(bytes);
  switch (format) {
    case SourceFormat::Gift:
      return ParseGift(text, fileName, diagnostics);
    case SourceFormat::Aiken:
      return ParseAiken(text, fileName, diagnostics);
    case SourceFormat::MoodleXml:
      break;
  }
  return ParseMoodleXml(text, fileName, diagnostics);
}

}  // namespace exam::admin
