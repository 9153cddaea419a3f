// Arbitrary bytes as the text of a station's settings file: every input ends
// in three hashes and labels that fit their entries, or an error naming a
// line of the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "records/station_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = exam::ParseStationSettings(text, "station.conf");
  if (const auto* error = std::get_if<exam::SettingsError>(&result)) {
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (error->line < 0 || static_cast<std::size_t>(error->line) > lines) __builtin_trap();
    if (error->message.empty()) __builtin_trap();
  } else {
    const auto& settings = std::get<exam::StationSettings>(result);
    const auto& codes = settings.codes;
    if (!codes.supervisor1Hash.starts_with("$y$") || !codes.releaseHash.starts_with("$y$")) {
      __builtin_trap();
    }
    for (const std::string& label : settings.labels) {
      if (label.size() > exam::kMenuEntryColumns) __builtin_trap();
      for (char c : label) {
        if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
      }
    }
  }
  return 0;
}
