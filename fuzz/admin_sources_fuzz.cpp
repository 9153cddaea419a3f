// examctl's readers of outside bytes: the three source formats with the
// bank writer, the bank checker and the results reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "admin/banks/bank_checker.h"
#include "admin/banks/show.h"
#include "admin/banks/station_read.h"
#include "admin/banks/writer.h"
#include "admin/journal/record_reader.h"
#include "admin/sources/source_format.h"

// The first byte picks the reader and its options, and the remaining bytes are the input, which
// may be empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  using namespace exam::admin;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  Diagnostics d;
  switch (data[0] % 5) {
    case 0:
    case 1:
    case 2: {
      const auto formats = SourceFormats();
      // The format comes from the whole byte, not from the case: with three formats, 12 lands in
      // case 2 but picks format 0.
      const SourceBank source = ParseSource(bytes, formats[data[0] % formats.size()], "f", d);
      BankWriting writing;
      // The quotient by 5 leaves the case alone: 5 and 10 both reach case 0, with skipUnfit on and
      // off.
      writing.skipUnfit = (data[0] / 5) % 2 == 1;
      (void)WriteBank(source, "f", d, writing);
      break;
    }
    case 3: {
      CheckBank(bytes, "f", d);
      const auto reading = ReadBankAsStation(bytes);
      const std::string gift = BankAsGift(reading.scan.Records, "f");
      (void)GiftRebuildDifference(bytes, gift);
      break;
    }
    default:
      (void)ReadResults(bytes);
  }
  return 0;
}
