/*
 * Asks for the three lock codes, each typed twice, and writes their hashes to the station settings
 * file. AskLockCodes returns either a full set or nothing, so StoreLockCodes is never handed a
 * partly filled one by it.
 */
#include "admin/lock_codes_setup.h"

#include <exception>
#include <variant>

#include "admin/atomic_file.h"
#include "admin/source_text.h"
#include "console/number_text.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

// Counted for each code separately, not over the whole dialogue.
constexpr int kAttempts = 3;
// The order is that of the indices in TypedLockCodes, which StoreLockCodes passes on to LockCodes
// by position.
constexpr const char* kCodeNames[] = {"first supervisor code", "second supervisor code",
                                      "release code"};

}  // namespace

std::optional<TypedLockCodes> AskLockCodes(SecretInput& input, std::ostream& messages) {
  TypedLockCodes codes;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string name = kCodeNames[i];
    bool accepted = false;
    for (int attempt = 1; attempt <= kAttempts && !accepted; ++attempt) {
      const auto first = input.Read("New " + name + " (three Latin letters): ");
      if (!first) {
        messages << "examctl: error: the input ended before the " << name << " was set\n";
        return std::nullopt;
      }
      // Both entries are trimmed and put in upper case before they are compared, so "abc" repeated
      // as "ABC" matches.
      const std::string code = UpperText(TrimBlanks(*first));
      if (!IsValidLockCode(code)) {
        messages << "examctl: the " << name << " must be three Latin letters\n";
        continue;
      }
      const auto again = input.Read("Repeat the " + name + ": ");
      if (!again) {
        messages << "examctl: error: the input ended before the " << name << " was set\n";
        return std::nullopt;
      }
      if (UpperText(TrimBlanks(*again)) != code) {
        messages << "examctl: the two entries of the " << name << " differ\n";
        // A mismatch uses up an attempt and starts again from the first entry, not from the
        // repeat.
        continue;
      }
      codes[i] = code;
      accepted = true;
    }
    if (!accepted) {
      messages << "examctl: error: no " << name << " after " << kAttempts << " attempts\n";
      return std::nullopt;
    }
  }
  return codes;
}

bool StoreLockCodes(const std::filesystem::path& dir, const TypedLockCodes& codes,
                    std::string& error) {
  // The labels of a station.conf that is there stay; one the station
  // refuses is replaced whole.
  MenuLabels labels;
  // Read before the write below, which replaces the file whole and would otherwise lose the
  // labels.
  auto existing = ReadStationSettings(dir);
  if (const auto* settings = std::get_if<StationSettings>(&existing)) labels = settings->labels;
  std::string text;
  try {
    text = FormatStationSettings(
        LockCodes{HashCode(codes[0]), HashCode(codes[1]), HashCode(codes[2])}, labels);
  } catch (const std::exception& e) {
    error = std::string("cannot hash the codes: ") + e.what();
    return false;
  }
  // Mode 0600 lets only the file's owner read the hashes.
  return WriteFileAtomically(dir / kStationSettingsFile, text, 0600, error);
}

}  // namespace exam::admin
