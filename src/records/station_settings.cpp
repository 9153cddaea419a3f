/*
 * Reads station.conf into settings, writes settings back as text, and hashes and checks lock
 * codes. ReadStationSettings loads the bytes and passes them through ParseStationSettingsFile,
 * which looks at the write permission, to ParseStationSettings, which takes each line as a seat
 * line, a label or a code and stops at the first problem. Parsing problems come back as a
 * SettingsError value, while HashCode throws. Crypt lies under three jobs: testing a stored hash,
 * making a new one and matching a typed code.
 */
#include "records/station_settings.h"

#include <crypt.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "base/cp866.h"
#include "base/file_bytes.h"
#include "base/file_mode.h"
#include "base/trim.h"
#include "records/seat_state.h"

namespace exam {
namespace {

// Serves both to recognise a stored hash and to ask crypt_gensalt_rn for a new setting of the same
// kind.
constexpr char kYescryptPrefix[] = "$y$";
// Spaces and tabs around names and values are ignored.
constexpr std::string_view kBlanks = " \t";

// yescrypt hashes of the station's default codes.
constexpr std::string_view kDefaultSupervisor1Hash =
    "$y$j9T$nS9etwP8Q/HdZr78iSgLx.$1UMyT1CCGyKx48tFHaN1h0KtsmQltKOj029yF/0OOkD";
constexpr std::string_view kDefaultSupervisor2Hash =
    "$y$j9T$fgi/BznoP4fycNyVgRNN41$3qFvmhJvtC5BNlqnpevKEhh9CpWPeDxHHyO3MldS.DA";
constexpr std::string_view kDefaultReleaseHash =
    "$y$j9T$HSm1CQuRvFMLVRO.JnSZk/$kuapUrC/QawGpQQIUodGDysWXAlSh9x4wuo4vAkqke5";

// Ties a name in the file to the LockCodes member it fills, so that the parser and the formatter
// share one table.
struct SettingKey {
  std::string_view name;
  std::string LockCodes::*field;
};

// The order here is the order in which the codes are written and in which a missing one is
// reported.
constexpr SettingKey kSettingKeys[] = {
    {"supervisor1", &LockCodes::supervisor1Hash},
    {"supervisor2", &LockCodes::supervisor2Hash},
    {"release", &LockCodes::releaseHash},
};

// crypt(3) of a phrase with a stored hash as its setting; nothing when the
// setting is not one crypt understands. A code with a NUL in it cannot be
// handed to crypt (it would be cut short there), so it hashes to nothing.
std::optional<std::string> Crypt(std::string_view phrase, std::string_view setting) {
  if (phrase.find('\0') != std::string_view::npos) return std::nullopt;
  if (setting.find('\0') != std::string_view::npos) return std::nullopt;
  // crypt_data takes tens of kilobytes, so it goes on the heap instead of the stack.
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  // A string_view need not end in a NUL, which crypt_rn relies on, hence the copies.
  const std::string phraseText(phrase);
  const std::string settingText(setting);
  const char* hash =
      crypt_rn(phraseText.c_str(), settingText.c_str(), data.get(), sizeof(crypt_data));
  // libcrypt reports failure either by a null pointer or by a string starting with '*', which no
  // real hash does.
  if (hash == nullptr || hash[0] == '*') return std::nullopt;
  // hash may point into data, which is freed on return, so the text is copied out.
  return std::string(hash);
}

// Compares in time that depends only on the lengths.
bool SameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Differences are gathered instead of ending the loop, so the time taken does not show where
    // the first wrong byte is.
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

// A complete yescrypt hash: "$y$" parameters, salt and hash, which crypt
// reproduces in the same shape when it hashes any phrase with it.
bool IsYescryptHash(std::string_view value) {
  if (!value.starts_with(kYescryptPrefix)) return false;
  const std::size_t lastDollar = value.rfind('$');
  // The prefix guarantees that a '$' is found. "$y$" alone has its last '$' at 2 and a size of 3,
  // so it is refused here for having no hash part.
  if (lastDollar + 1 >= value.size()) return false;
  // The probe phrase is arbitrary: its hash differs from the stored one after the last '$', but
  // the length and everything up to that '$' must agree. A hash that lost its last character fails
  // on the length. Each check costs one full yescrypt run.
  const auto probe = Crypt("probe", value);
  return probe && probe->size() == value.size() &&
         std::string_view(*probe).substr(0, lastDollar + 1) == value.substr(0, lastDollar + 1);
}

// The whole file; nothing when it does not exist at all (a dangling link
// does exist and is reported).
std::optional<std::string> ReadSettingsBytes(const std::filesystem::path& path, int& error) {
  std::string bytes;
  error = ReadFileBytes(path, bytes, kLargestSettingsFile);
  if (error == 0) return bytes;
  struct stat st {};
  // ENOENT from reading may also come from a link whose target is gone. lstat looks at the link
  // itself, so only when it finds nothing either is error set to 0, which the caller takes as "no
  // file, use the defaults".
  if (error == ENOENT && lstat(path.c_str(), &st) != 0 && errno == ENOENT) error = 0;
  return std::nullopt;
}

std::string ReadErrorText(int error) {
  switch (error) {
    case EACCES:
      return "нет доступа";
    case EISDIR:
      return "это каталог";
    case EINVAL:
      return "это не обычный файл";
    case EFBIG:
      return "слишком велик";
    default:
      return std::strerror(error);
  }
}

// label9 to label12: the entry whose label a name sets, or 0.
int LabelEntryNamed(std::string_view name) {
  // Entry numbers begin at 9, which leaves 0 free to mean "no label name" and lets the caller test
  // the result directly.
  for (int entry = kFirstLabelledEntry; entry <= kLastLabelledEntry; ++entry) {
    if (name == LabelSettingName(entry)) return entry;
  }
  return 0;
}

// The seat settings' names, each followed by the seat's address.
constexpr std::string_view kSeatNameKey = "seat_name";
constexpr std::string_view kSeatOffKey = "seat_off";
constexpr std::string_view kSeatTimeKey = "seat_time";

// Gathers the separate lines of one seat into one record, created with the defaults at its first
// mention. The reference holds only until the vector grows again.
SeatSetting& SeatSlot(SeatSettings& seats, std::string_view address) {
  for (SeatSetting& seat : seats) {
    if (seat.seat == address) return seat;
  }
  seats.push_back(SeatSetting{std::string(address), {}, false, 100});
  return seats.back();
}

// A seat line: its setting, its address and value. Nothing when the name
// is no seat setting; problem set when it is one but wrong.
bool ReadSeatLine(std::string_view name, std::string_view value, SeatSettings& seats,
                  std::vector<std::string>& seen, std::string& problem) {
  const std::size_t blank = name.find_first_of(kBlanks);
  const std::string_view key = name.substr(0, blank);
  if (key != kSeatNameKey && key != kSeatOffKey && key != kSeatTimeKey) return false;
  const std::string_view address =
      blank == std::string_view::npos ? std::string_view() : Trim(name.substr(blank), kBlanks);
  if (!IsSeatAddress(address)) {
    problem = "после " + std::string(key) +
              " ожидается адрес места (до 64 видимых символов ASCII, без = и #)";
    return true;
  }
  // Setting and address together make the key, so a seat may have both a name and a time factor,
  // but not two names.
  std::string both = std::string(key) + " " + std::string(address);
  for (const std::string& earlier : seen) {
    if (earlier == both) {
      problem = "параметр " + std::string(key) + " для этого места задан повторно";
      return true;
    }
  }
  seen.push_back(both);
  SeatSetting& seat = SeatSlot(seats, address);
  if (key == kSeatNameKey) {
    problem = SeatNameProblem(value, seat.name);
  } else if (key == kSeatOffKey) {
    // Any problem makes the caller drop the whole parse, so a seat filled in halfway never gets
    // out.
    if (value != "yes") problem = "значение seat_off может быть только yes";
    seat.off = true;
  } else {
    const auto percent = TimeFactorPercent(value);
    if (!percent) {
      problem = "множитель времени seat_time должен быть от 1 до 3 (например, 1.5)";
    } else {
      // "1.5" is stored as 150.
      seat.timePercent = *percent;
    }
  }
  return true;
}

}  // namespace

bool IsSeatAddress(std::string_view address) {
  if (address.empty() || address.size() > 64) return false;
  for (const char c : address) {
    // A blank would split the address in a seat line, and '=' would end the setting's name too
    // early. Bytes above 127 fail as well, whether char is signed or not.
    if (c <= ' ' || c > '~' || c == '=' || c == '#') return false;
  }
  return true;
}

std::string SeatNameProblem(std::string_view utf8, std::string& cp866) {
  const Cp866Conversion conversion = Utf8ToCp866Strict(utf8);
  if (conversion.invalidUtf8) return "имя места не является текстом UTF-8";
  if (conversion.unmappable) return "в имени места есть знак, которого нет в CP866";
  for (const char c : conversion.text) {
    // Where char is signed, CP866's Cyrillic letters are negative and would count as control
    // characters without the cast.
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      return "в имени места есть управляющий знак";
    }
  }
  if (conversion.text.empty()) return "имя места пусто";
  // CP866 uses one byte a character, so the size is also the number of columns.
  if (conversion.text.size() > kSeatNameColumns) {
    return "имя места длиннее " + std::to_string(kSeatNameColumns) + " знаков";
  }
  // Written only once every check has passed; on a problem the caller's string keeps its value.
  cp866 = conversion.text;
  return {};
}

SeatSetting SeatSettingOf(const SeatSettings& seats, std::string_view address) {
  for (const SeatSetting& seat : seats) {
    if (seat.seat == address) return seat;
  }
  return SeatSetting{std::string(address), {}, false, 100};
}

std::string SeatAddressNamed(const SeatSettings& seats, std::string_view name) {
  // Seat names are held in CP866, so the name asked for is converted before comparing.
  const std::string cp866 = Utf8ToCp866(name);
  for (const SeatSetting& seat : seats) {
    // Seats without a name are skipped, so that an empty name cannot match one. If two seats share
    // a name, the first in order is taken.
    if (!seat.name.empty() && seat.name == cp866) return seat.seat;
  }
  return std::string(name);
}

void PutSeatSetting(SeatSettings& seats, const SeatSetting& setting) {
  // The old entry goes first and the new one is appended, so a changed seat moves to the end of
  // the list. setting must not refer to an element of seats, since erasing shifts or destroys
  // elements.
  std::erase_if(seats, [&](const SeatSetting& seat) { return seat.seat == setting.seat; });
  if (!setting.name.empty() || setting.off || setting.timePercent != 100) {
    seats.push_back(setting);
  }
}

LockCodes DefaultLockCodes() {
  return LockCodes{std::string(kDefaultSupervisor1Hash), std::string(kDefaultSupervisor2Hash),
                   std::string(kDefaultReleaseHash)};
}

// Checks the form alone; HashCode and CodeMatches do not call it.
bool IsValidLockCode(std::string_view code) {
  if (code.size() != 3) return false;
  for (char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

StationSettings DefaultStationSettings() { return StationSettings{DefaultLockCodes(), {}, {}}; }

bool HasStationSettingsFile(const std::filesystem::path& dir) {
  struct stat st {};
  return lstat((dir / kStationSettingsFile).c_str(), &st) == 0;
}

std::variant<StationSettings, SettingsError> ReadStationSettings(const std::filesystem::path& dir) {
  const std::filesystem::path path = (dir / kStationSettingsFile).lexically_normal();
  const std::string file = path.string();
  int error = 0;
  const auto bytes = ReadSettingsBytes(path, error);
  if (!bytes) {
    // Only a missing file brings the defaults. One that exists but cannot be read is an error, so
    // the built-in codes do not quietly replace the configured ones.
    if (error == 0) return DefaultStationSettings();
    return SettingsError{file, 0, "файл не читается (" + ReadErrorText(error) + ")"};
  }
  return ParseStationSettingsFile(*bytes, IsWritableByOthers(path), file);
}

std::variant<StationSettings, SettingsError> ParseStationSettingsFile(std::string_view text,
                                                                      bool writableByOthers,
                                                                      const std::string& file) {
  // Whoever can write the file can set their own codes: refused, as ssh
  // refuses a key file that others can write.
  if (writableByOthers) {
    return SettingsError{file, 0, "файл могут изменить все пользователи (исправьте: chmod o-w)"};
  }
  return ParseStationSettings(text, file);
}

std::variant<StationSettings, SettingsError> ParseStationSettings(std::string_view text,
                                                                  const std::string& file) {
  // Messages never quote the text of a line: a code typed there in the
  // clear must not end up on the screen.
  StationSettings settings;
  LockCodes& codes = settings.codes;
  bool seen[std::size(kSettingKeys)] = {};
  // Kept apart from the label texts because an empty label is valid and still counts as given.
  bool labelSeen[kLastLabelledEntry - kFirstLabelledEntry + 1] = {};
  std::vector<std::string> seatSeen;
  std::string_view rest = text;
  int lineNumber = 0;
  while (!rest.empty()) {
    ++lineNumber;
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without LF is taken whole and leaves rest empty, which ends the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The CR must go before trimming: kBlanks does not include it, so it would shield blanks
    // before it and stay in the value.
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trim(line, kBlanks);
    if (line.empty() || line.front() == '#') continue;

    // The first '=' splits the line, so a value may contain more of them.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return SettingsError{file, lineNumber, "ожидается строка вида: имя = хэш"};
    }
    const std::string_view name = Trim(line.substr(0, equals), kBlanks);
    const std::string_view value = Trim(line.substr(equals + 1), kBlanks);
    std::string seatProblem;
    // Seat lines come first because their name includes an address and would match none of the
    // fixed names below.
    if (ReadSeatLine(name, value, settings.seats, seatSeen, seatProblem)) {
      if (!seatProblem.empty()) return SettingsError{file, lineNumber, seatProblem};
      continue;
    }
    if (const int entry = LabelEntryNamed(name)) {
      // label9 goes to slot 0, label12 to slot 3.
      const auto slot = static_cast<std::size_t>(entry - kFirstLabelledEntry);
      if (labelSeen[slot]) {
        return SettingsError{file, lineNumber,
                             "параметр " + LabelSettingName(entry) + " задан повторно"};
      }
      const LabelConversion label = LabelFromUtf8(value);
      if (label.problem != LabelProblem::kNone) {
        return SettingsError{file, lineNumber, LabelProblemText(label, entry)};
      }
      labelSeen[slot] = true;
      settings.labels[slot] = label.cp866;
      continue;
    }
    std::size_t index = 0;
    while (index < std::size(kSettingKeys) && kSettingKeys[index].name != name) ++index;
    if (index == std::size(kSettingKeys)) {
      return SettingsError{file, lineNumber,
                           "неизвестный параметр (допустимы supervisor1, supervisor2, release, "
                           "label9 - label12, seat_name, seat_off, seat_time)"};
    }
    const std::string keyName(kSettingKeys[index].name);
    if (seen[index]) {
      return SettingsError{file, lineNumber, "параметр " + keyName + " задан повторно"};
    }
    // Tested while reading, so a mistyped hash is reported with its line instead of making a code
    // that nobody can enter at the lock.
    if (!IsYescryptHash(value)) {
      return SettingsError{file, lineNumber,
                           "значение " + keyName + " не является хэшем yescrypt ($y$...)"};
    }
    seen[index] = true;
    codes.*kSettingKeys[index].field = std::string(value);
  }
  // Lines may come in any order, so missing codes show only after the last one. A file with just
  // one or two codes is refused, not filled up from the defaults.
  for (std::size_t i = 0; i < std::size(kSettingKeys); ++i) {
    if (!seen[i]) {
      return SettingsError{file, 0, "не задан параметр " + std::string(kSettingKeys[i].name)};
    }
  }
  return settings;
}

// Writes what ParseStationSettings reads back. Empty labels and seat values at their defaults get
// no line, since leaving them out means the same. The hashes are written as given, without a
// check.
std::string FormatStationSettings(const LockCodes& codes, const MenuLabels& labels,
                                  const SeatSettings& seats) {
  std::string text =
      "# exam-station settings: the three codes that end the console lock,\n"
      "# each as a salted yescrypt hash. A code is never written here in the clear.\n";
  for (const SettingKey& key : kSettingKeys) {
    text += std::string(key.name) + " = " + codes.*key.field + "\n";
  }
  // Holds the heading back until a label is really written.
  bool heading = false;
  for (int entry = kFirstLabelledEntry; entry <= kLastLabelledEntry; ++entry) {
    const std::string& label = labels[static_cast<std::size_t>(entry - kFirstLabelledEntry)];
    if (label.empty()) continue;
    if (!heading) {
      text += "# The labels of menu entries 9 to 12 (work9.dan to work12.dan).\n";
      heading = true;
    }
    text += LabelSettingName(entry) + " = " + Cp866ToUtf8(label) + "\n";
  }
  if (!seats.empty()) {
    text += "# Seats, by address: their names, those that keep no state, their time factors.\n";
  }
  for (const SeatSetting& seat : seats) {
    if (!seat.name.empty()) {
      text += std::string(kSeatNameKey) + " " + seat.seat + " = " + Cp866ToUtf8(seat.name) + "\n";
    }
    if (seat.off) text += std::string(kSeatOffKey) + " " + seat.seat + " = yes\n";
    if (seat.timePercent != 100) {
      text += std::string(kSeatTimeKey) + " " + seat.seat + " = " +
              TimeFactorText(seat.timePercent) + "\n";
    }
  }
  return text;
}

std::string HashCode(std::string_view code) {
  if (code.find('\0') != std::string_view::npos) {
    throw std::invalid_argument("a lock code cannot hold a NUL character");
  }
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // A count of 0 takes the library's default cost, and a null source of random bytes makes it draw
  // the salt from the system. Hashing one code twice therefore gives different texts, so codes are
  // compared through CodeMatches.
  if (crypt_gensalt_rn(kYescryptPrefix, 0, nullptr, 0, setting, sizeof setting) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "crypt_gensalt_rn");
  }
  const auto hash = Crypt(code, setting);
  if (!hash) throw std::system_error(errno, std::generic_category(), "crypt_rn");
  return *hash;
}

bool CodeMatches(std::string_view code, std::string_view hash) {
  // crypt understands other kinds of hash too; this keeps them from being accepted.
  if (!hash.starts_with(kYescryptPrefix)) return false;
  // The stored hash carries its own parameters and salt, so the right code reproduces it byte for
  // byte. If crypt fails, the code does not match.
  const auto typed = Crypt(code, hash);
  return typed && SameBytes(*typed, hash);
}

}  // namespace exam
