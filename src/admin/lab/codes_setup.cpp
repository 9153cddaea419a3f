/*
 * Turns typed lock codes into station.conf: AskLockCodes collects them as plain text, and
 * StoreLockCodes hashes them and replaces the file. As the whole file is written anew, the labels
 * and seats' settings must be read from the old one first. The caller passes the labels in, while
 * the seats are read during the store.
 */
#include "admin/lab/codes_setup.h"

#include <sys/stat.h>

#include <exception>
#include <variant>

#include "admin/core/atomic_file.h"
#include "admin/core/diagnostics.h"
#include "admin/core/source_text.h"
#include "admin/core/translation.h"
#include "admin/lab/station_conf_access.h"
#include "base/number_text.h"
#include "records/station_settings.h"

namespace exam::admin {
namespace {

constexpr int kAttempts = 3;
// The order is that of the slots in TypedLockCodes, since one index serves both.
constexpr const char* kCodeNames[] = {TrLater("first supervisor code"),
                                      TrLater("second supervisor code"), TrLater("release code")};

}  // namespace

std::optional<TypedLockCodes> AskLockCodes(SecretInput& input, std::ostream& messages) {
  TypedLockCodes codes;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string name = Tr(kCodeNames[i]);
    bool accepted = false;
    // Each code has its own three attempts. A malformed entry and a differing repetition both use
    // one up, and both start again from the first entry.
    for (int attempt = 1; attempt <= kAttempts && !accepted; ++attempt) {
      const auto first = input.Read(Fill(Tr("New {1} (three Latin letters): "), {name}));
      if (!first) {
        PrintError(messages, Fill(Tr("the input ended before the {1} was set"), {name}));
        return std::nullopt;
      }
      // Both entries are normalised alike, so "abc" repeated as "ABC" matches and is kept as
      // "ABC".
      const std::string code = UpperText(TrimBlanks(*first));
      if (!IsValidLockCode(code)) {
        PrintError(messages, Fill(Tr("the {1} must be three Latin letters"), {name}));
        continue;
      }
      const auto again = input.Read(Fill(Tr("Repeat the {1}: "), {name}));
      if (!again) {
        PrintError(messages, Fill(Tr("the input ended before the {1} was set"), {name}));
        return std::nullopt;
      }
      if (UpperText(TrimBlanks(*again)) != code) {
        PrintError(messages, Fill(Tr("the two entries of the {1} differ"), {name}));
        continue;
      }
      codes[i] = code;
      accepted = true;
    }
    if (!accepted) {
      PrintError(messages,
                 Fill(Tr("no {1} after {2} attempts"), {name, std::to_string(kAttempts)}));
      return std::nullopt;
    }
  }
  return codes;
}

MenuLabels LabelsKept(const StationConfFound& found, const std::filesystem::path& shownAs) {
  // A file that others may write counts as holding nothing: mode 0666 has the S_IWOTH bit and
  // gives no labels, 0640 goes on to the parser.
  if (!found.present || (found.status.st_mode & S_IWOTH) != 0) return {};
  auto settings = ParseStationSettings(found.bytes, shownAs.string());
  if (const auto* read = std::get_if<StationSettings>(&settings)) return read->labels;
  return {};
}

MenuLabels LabelsKept(const LabDir& dir) {
  std::string ignored;
  // A failed read gives empty labels, just as a missing file does; the reason is dropped.
  const auto found = ReadStationConf(dir, ignored);
  return found ? LabelsKept(*found, dir.Shown(kStationSettingsFile)) : MenuLabels{};
}

SeatSettings SeatsKept(const LabDir& dir) {
  std::string ignored;
  const auto found = ReadStationConf(dir, ignored);
  // The same conditions as in LabelsKept, so labels and seats are kept or dropped together for the
  // same file.
  if (!found || !found->present || (found->status.st_mode & S_IWOTH) != 0) return {};
  auto settings = ParseStationSettings(found->bytes, dir.Shown(kStationSettingsFile).string());
  if (auto* read = std::get_if<StationSettings>(&settings)) return std::move(read->seats);
  return {};
}

bool StoreLockCodes(const LabDir& dir, const TypedLockCodes& codes, const MenuLabels& labels,
                    const FileAccess& access, std::string& error) {
  std::string text;
  // The text is complete before the write begins, so an exception here leaves station.conf as it
  // was.
  try {
    text =
        FormatStationSettings(LockCodes{HashCode(codes[0]), HashCode(codes[1]), HashCode(codes[2])},
                              labels, SeatsKept(dir));
  } catch (const std::exception& e) {
    error = Fill(Tr("cannot hash the codes: {1}"), {e.what()});
    return false;
  }
  return WriteFileAtomicallyAt(dir.Fd(), kStationSettingsFile, text, access,
                               dir.Shown(kStationSettingsFile), error);
}

}  // namespace exam::admin
