// Arbitrary bytes as a bank file: its Moodle XML is well-formed and reads
// back question for question, and a bank built from it comes back from its
// own XML byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "admin/banks/moodle_xml_export.h"
#include "admin/banks/station_read.h"
#include "admin/banks/writer.h"
#include "admin/core/line_index.h"
#include "admin/sources/moodle_xml_parser.h"

namespace {

std::string Exported(const std::string& bank) {
  exam::admin::Diagnostics ignored;
  const auto records = exam::admin::ReadBankAsStation(bank).scan.Records;
  return exam::admin::BankAsMoodleXml(records, "work1.dan", exam::admin::LineIndex(bank),
                                      "work1.dan", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bank(reinterpret_cast<const char*>(data), size);
  const auto records = exam::admin::ReadBankAsStation(bank).scan.Records;
  const std::string xml = Exported(bank);
  exam::admin::Diagnostics read;
  const exam::admin::SourceBank source = exam::admin::ParseMoodleXml(xml, "x.xml", read);
  if (read.HasErrors() || source.questions.size() != records.size()) __builtin_trap();

  exam::admin::Diagnostics built;
  const auto rebuilt = exam::admin::WriteBank(source, "x.xml", built);
  if (!rebuilt || records.size() > 100) return 0;
  if (exam::admin::MoodleXmlRebuildDifference(*rebuilt, Exported(*rebuilt))) __builtin_trap();
  return 0;
}
