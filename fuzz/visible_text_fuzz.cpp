// Arbitrary bytes as a text from a file: what VisibleText gives is UTF-8
// without a character a terminal would obey, and showing it again changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "admin/core/visible_text.h"
#include "base/cp866.h"

namespace {

bool Obeyed(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = exam::admin::VisibleText(text);
  std::size_t pos = 0;
  while (pos < shown.size()) {
    const auto c = exam::DecodeUtf8(shown, pos);
    if (!c || Obeyed(*c)) __builtin_trap();
  }
  if (exam::admin::VisibleText(shown) != shown) __builtin_trap();
  return 0;
}
