/*
 * Checks how the station's settings are read, written and refused, above all the lock codes, which
 * are held as yescrypt hashes. Tests of the file put a station.conf into a temporary directory,
 * call ReadStationSettings and look at the variant it returns: StationSettings, or a SettingsError
 * with file, line and message. Others go through ParseStationSettings or the hash functions
 * directly. A hash cannot be turned back into its code, so the tests ask CodeMatches, often
 * through Matches, which code it belongs to.
 */
#include "records/station_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/cp866.h"
#include "support/file_fixture.h"
#include "support/temp_dir.h"

namespace exam {
namespace {

using fixtures::TempWorkingDir;
using fixtures::WriteFileBytes;

// Which of the three stored codes a typed code matches, as "s1 s2 r".
std::string Matches(const LockCodes& codes, std::string_view typed) {
  // Each code has its own place, so one result also shows which hashes do not match: "-2-" means
  // the second supervisor's alone.
  std::string out;
  out += CodeMatches(typed, codes.supervisor1Hash) ? '1' : '-';
  out += CodeMatches(typed, codes.supervisor2Hash) ? '2' : '-';
  out += CodeMatches(typed, codes.releaseHash) ? 'r' : '-';
  return out;
}

TEST(StationSettingsTest, DefaultsAreTheDocumentedCodesHeldAsHashes) {
  const LockCodes codes = DefaultLockCodes();
  EXPECT_EQ(Matches(codes, "QZM"), "1--");
  EXPECT_EQ(Matches(codes, "WXP"), "-2-");
  EXPECT_EQ(Matches(codes, "VNB"), "--r");
  // Case and length count: neither small letters nor the first two letters of a code match.
  EXPECT_EQ(Matches(codes, "qzm"), "---");
  EXPECT_EQ(Matches(codes, "QZ"), "---");
  for (const std::string& hash :
       {codes.supervisor1Hash, codes.supervisor2Hash, codes.releaseHash}) {
    EXPECT_TRUE(hash.starts_with("$y$")) << hash;
  }
}

TEST(StationSettingsTest, WithoutAFileTheDefaultsApply) {
  TempWorkingDir dir;
  // A missing file is no error; one that is present but cannot be used is, as the tests further
  // down show.
  const auto result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<StationSettings>(result));
  EXPECT_EQ(Matches(std::get<StationSettings>(result).codes, "WXP"), "-2-");
}

TEST(StationSettingsTest, HashesAreSaltedAndMatchOnlyTheirCode) {
  const std::string first = HashCode("ABC");
  const std::string second = HashCode("ABC");
  EXPECT_TRUE(first.starts_with("$y$"));
  // A fresh salt goes into each hash, so the same code gives different texts. Two hashes therefore
  // cannot be compared with each other; the typed code has to be hashed with the stored salt.
  EXPECT_NE(first, second);
  EXPECT_TRUE(CodeMatches("ABC", first));
  EXPECT_TRUE(CodeMatches("ABC", second));
  EXPECT_FALSE(CodeMatches("ABD", first));
  EXPECT_FALSE(CodeMatches("", first));
  // The length 3 keeps the NUL inside the string. A function taking C strings would stop there and
  // hash "A" alone, so such a code is refused with an exception.
  EXPECT_THROW(HashCode(std::string("A\0C", 3)), std::invalid_argument);
}

TEST(StationSettingsTest, ACodeCutShortByANulNeverMatches) {
  const std::string hash = HashCode("AB");
  EXPECT_TRUE(CodeMatches("AB", hash));
  // Seen as a C string this is "AB" and would match, so the typed code's full length has to count.
  EXPECT_FALSE(CodeMatches(std::string("AB\0", 3), hash));
}

TEST(StationSettingsTest, OnlyYescryptHashesAreCompared) {
  // A stored value that is the code itself must not match, even when that very code is typed.
  EXPECT_FALSE(CodeMatches("QZM", "QZM"));
  EXPECT_FALSE(CodeMatches("QZM", ""));
  // A general crypt call would accept this pair, so the kind of hash has to be checked as well.
  EXPECT_FALSE(CodeMatches("x", "ga3B1/aPyo5qQ"));  // a DES hash of "x"
}

TEST(StationSettingsTest, IsValidLockCode) {
  EXPECT_TRUE(IsValidLockCode("QZM"));
  EXPECT_FALSE(IsValidLockCode("qzm"));
  EXPECT_FALSE(IsValidLockCode("QZ"));
  EXPECT_FALSE(IsValidLockCode("QZMX"));
  EXPECT_FALSE(IsValidLockCode("Q1M"));
}

TEST(StationSettingsTest, FormattedSettingsReadBackWithoutAnyCodeInTheClear) {
  TempWorkingDir dir;
  const LockCodes codes{HashCode("ABC"), HashCode("DEF"), HashCode("GHI")};
  const std::string text = FormatStationSettings(codes);
  // A hash may hold the three letters by chance; a code in the clear would
  // stand alone as a value.
  const std::regex clear_code("(^|[^./0-9A-Za-z])(ABC|DEF|GHI)([^./0-9A-Za-z]|$)");
  EXPECT_FALSE(std::regex_search(text, clear_code)) << text;
  WriteFileBytes(dir.Path() / "station.conf", text);
  const auto result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<StationSettings>(result));
  const LockCodes& read = std::get<StationSettings>(result).codes;
  // The hashes must come back as the same text; hashing again would change the salt.
  EXPECT_EQ(read.supervisor1Hash, codes.supervisor1Hash);
  EXPECT_EQ(read.supervisor2Hash, codes.supervisor2Hash);
  EXPECT_EQ(read.releaseHash, codes.releaseHash);
  EXPECT_EQ(Matches(read, "QZM"), "---");
}

TEST(StationSettingsTest, CommentsBlankLinesSpacesAndCrLfAreAccepted) {
  TempWorkingDir dir;
  const LockCodes codes{HashCode("ABC"), HashCode("DEF"), HashCode("GHI")};
  // The three names come in reverse order, there are tabs and spaces around names and values, and
  // the last line has no line end.
  WriteFileBytes(dir.Path() / "station.conf",
                 "# lab 214\r\n\r\n   \r\n\trelease\t=  " + codes.releaseHash +
                     "  \r\n  # supervisors\r\nsupervisor2=" + codes.supervisor2Hash +
                     "\r\nsupervisor1 = " + codes.supervisor1Hash);
  const auto result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<StationSettings>(result));
  EXPECT_EQ(Matches(std::get<StationSettings>(result).codes, "GHI"), "--r");
  EXPECT_EQ(Matches(std::get<StationSettings>(result).codes, "ABC"), "1--");
}

struct LabelsCase {
  const char* name;
  std::string lines;          // after the codes
  std::vector<int> labelled;  // the entries with a label
  std::string label10;        // UTF-8
};

// Labels are optional, UTF-8 in the file and CP866 in the settings; the
// codes stay what they are.
TEST(StationSettingsTest, LabelsForEntriesNineToTwelve) {
  const LockCodes codes{HashCode("ABC"), HashCode("DEF"), HashCode("GHI")};
  // 42 characters is the longest label, and "№1 ░" uses signs that CP866 has. The label lines are
  // added after the codes, so each case also shows that a label leaves the codes alone.
  const std::vector<LabelsCase> cases = {
      {"none", "", {}, ""},
      {"one, spaces around it dropped", "label10 =   Моя тема  \r\n", {10}, "Моя тема"},
      {"an empty one is none", "label10 =\n", {}, ""},
      {"all four",
       "label9 = a\nlabel10 = " + std::string(42, 'b') + "\nlabel11 = c\nlabel12 = №1 ░\n",
       {9, 10, 11, 12},
       std::string(42, 'b')},
  };
  for (const LabelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = ParseStationSettings(FormatStationSettings(codes) + c.lines, "s.conf");
    ASSERT_TRUE(std::holds_alternative<StationSettings>(result))
        << std::get<SettingsError>(result).message;
    const StationSettings& settings = std::get<StationSettings>(result);
    EXPECT_EQ(settings.codes.releaseHash, codes.releaseHash);
    std::vector<int> labelled;
    for (int entry = 9; entry <= 12; ++entry) {
      // Element 0 belongs to entry 9, so label10 is element 1. An empty label means the entry has
      // none.
      if (!settings.labels[static_cast<std::size_t>(entry - 9)].empty()) labelled.push_back(entry);
    }
    EXPECT_EQ(labelled, c.labelled);
    EXPECT_EQ(Cp866ToUtf8(settings.labels[1]), c.label10);
    // Written back and read again, the labels are the same.
    const auto again =
        ParseStationSettings(FormatStationSettings(settings.codes, settings.labels), "s.conf");
    ASSERT_TRUE(std::holds_alternative<StationSettings>(again));
    EXPECT_EQ(std::get<StationSettings>(again).labels, settings.labels);
  }
}

struct BadSettings {
  const char* name;
  std::vector<std::string> lines;
  // Counted from 1, comment lines included; 0 when no single line is at fault, as with a missing
  // name.
  int line;
  std::string message;
};

TEST(StationSettingsTest, AMalformedFileIsReportedWithItsLine) {
  TempWorkingDir dir;
  // Made once for all the cases, since a yescrypt hash is slow to compute.
  const std::string h1 = HashCode("ABC");
  const std::string h2 = HashCode("DEF");
  const std::string h3 = HashCode("GHI");
  const std::string s1 = "supervisor1 = " + h1;
  const std::string s2 = "supervisor2 = " + h2;
  const std::string r = "release = " + h3;
  const std::vector<BadSettings> cases = {
      {"no equals sign", {"# codes", s1, "VNB", s2, r}, 3, "ожидается строка вида: имя = хэш"},
      {"unknown name",
       {s1, s2, r, "supervisor3 = " + h1},
       4,
       "неизвестный параметр (допустимы supervisor1, supervisor2, release, label9 - label12, "
       "seat_name, seat_off, seat_time)"},
      {"a label for a built-in entry",
       {s1, s2, r, "label8 = Тест"},
       4,
       "неизвестный параметр (допустимы supervisor1, supervisor2, release, label9 - label12, "
       "seat_name, seat_off, seat_time)"},
      {"a label given twice",
       {s1, "label10 = Тема", s2, "label10 = Тема", r},
       4,
       "параметр label10 задан повторно"},
      {"a label too long",
       {s1, s2, r, "label9 = " + std::string(43, 'x')},
       4,
       "подпись label9 длиннее 42 знаков (в ней 43)"},
      {"a label CP866 cannot show",
       {s1, s2, "label12 = Тема \xE2\x80\x94 семь", r},
       3,
       "в подписи label12 есть знак U+2014, которого нет в CP866"},
      {"a label in another code page",
       {s1, s2, r, "label11 = \xD2\xC5\xD3\xD4"},
       4,
       "подпись label11 записана не в UTF-8"},
      {"name given twice", {s1, s2, s1, r}, 3, "параметр supervisor1 задан повторно"},
      {"code in the clear",
       {s1, s2, "release = VNB"},
       3,
       "значение release не является хэшем yescrypt ($y$...)"},
      {"empty value",
       {s1, "supervisor2 =", r},
       2,
       "значение supervisor2 не является хэшем yescrypt ($y$...)"},
      {"truncated hash",
       {s1.substr(0, s1.size() - 5), s2, r},
       1,
       "значение supervisor1 не является хэшем yescrypt ($y$...)"},
      {"salt without hash",
       {"supervisor1 = $y$j9T$nS9etwP8Q/HdZr78iSgLx.$", s2, r},
       1,
       "значение supervisor1 не является хэшем yescrypt ($y$...)"},
      {"another kind of hash",
       {s1, s2, "release = ga3B1/aPyo5qQ"},
       3,
       "значение release не является хэшем yescrypt ($y$...)"},
      {"missing name", {s1, "", r}, 0, "не задан параметр supervisor2"},
      {"empty file", {}, 0, "не задан параметр supervisor1"},
  };
  for (const auto& c : cases) {
    std::string text;
    for (const auto& line : c.lines) text += line + "\n";
    WriteFileBytes(dir.Path() / "station.conf", text);
    const auto result = ReadStationSettings(dir.Path());
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << c.name;
    const SettingsError& error = std::get<SettingsError>(result);
    EXPECT_EQ(error.line, c.line) << c.name;
    EXPECT_EQ(error.message, c.message) << c.name;
    EXPECT_EQ(error.file, (dir.Path() / "station.conf").string()) << c.name;
    // A message must not repeat the value: someone may have put a code there in the clear, and the
    // message would show it.
    EXPECT_EQ(error.message.find("VNB"), std::string::npos) << c.name;
  }
}

TEST(StationSettingsTest, TheFileNameIsGivenAsTheStationSeesIt) {
  TempWorkingDir dir;
  WriteFileBytes("station.conf", "oops\n");
  const auto result = ReadStationSettings(".");
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
  EXPECT_EQ(std::get<SettingsError>(result).file, "station.conf");
}

TEST(StationSettingsTest, AnUnreadableFileIsAnError) {
  TempWorkingDir dir;
  // Something of that name is there, so the defaults must not step in as they do for a missing
  // file.
  std::filesystem::create_directory(dir.Path() / "station.conf");
  auto result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
  EXPECT_EQ(std::get<SettingsError>(result).line, 0);
  EXPECT_EQ(std::get<SettingsError>(result).message, "файл не читается (это каталог)");

  // A FIFO is refused at once instead of holding the station at a blank
  // screen until something writes to it; a device is refused before it is
  // read, not read forever.
  std::filesystem::remove(dir.Path() / "station.conf");
  // Nothing writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo((dir.Path() / "station.conf").c_str(), 0600), 0);
  result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
  EXPECT_EQ(std::get<SettingsError>(result).message, "файл не читается (это не обычный файл)");
  std::filesystem::remove(dir.Path() / "station.conf");
  // The link is followed: what counts is the device it leads to, whose bytes never end.
  std::filesystem::create_symlink("/dev/zero", dir.Path() / "station.conf");
  result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
  EXPECT_EQ(std::get<SettingsError>(result).message, "файл не читается (это не обычный файл)");

  // Nor is a huge file read (here a sparse one, all NULs): settings are a
  // few hundred bytes.
  std::filesystem::remove(dir.Path() / "station.conf");
  WriteFileBytes(dir.Path() / "station.conf", "");
  // 1 << 20 is 1048576 bytes. The file is created empty first because resize_file needs one that
  // exists.
  std::filesystem::resize_file(dir.Path() / "station.conf", 1 << 20);
  result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result));
  EXPECT_EQ(std::get<SettingsError>(result).message, "файл не читается (слишком велик)");

  std::filesystem::remove(dir.Path() / "station.conf");
  // Falling back to the defaults here would bring the built-in codes into force whenever the
  // link's target went missing.
  std::filesystem::create_symlink(dir.Path() / "nowhere", dir.Path() / "station.conf");
  result = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << "a dangling link is not absence";
  EXPECT_EQ(std::get<SettingsError>(result).line, 0);
}

TEST(StationSettingsTest, AFileOthersCanWriteIsRefused) {
  // Whoever can write the file could put in hashes of codes of their own.
  using std::filesystem::perms;
  TempWorkingDir dir;
  const auto conf = dir.Path() / "station.conf";
  WriteFileBytes(conf, FormatStationSettings({HashCode("ABC"), HashCode("DEF"), HashCode("GHI")}));
  const std::string refused = "файл могут изменить все пользователи (исправьте: chmod o-w)";
  struct Mode {
    perms mode;
    bool accepted;
  };
  // Writing by the group is accepted, writing by others is not. Each mode keeps the owner's read
  // bit, so a refusal does not come from a file its owner may not open.
  for (const Mode& m : {Mode{perms::owner_read | perms::owner_write, true},
                        Mode{perms::owner_read | perms::group_read | perms::group_write, true},
                        Mode{perms::owner_read | perms::others_read | perms::others_write, false},
                        Mode{perms::all, false}}) {
    std::filesystem::permissions(conf, m.mode);
    const auto result = ReadStationSettings(dir.Path());
    // perms is a scoped enum with no stream output of its own, so it is turned into a number to be
    // printed in octal.
    const auto mode = static_cast<unsigned>(m.mode);
    if (m.accepted) {
      EXPECT_TRUE(std::holds_alternative<StationSettings>(result)) << std::oct << mode;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<SettingsError>(result)) << std::oct << mode;
    EXPECT_EQ(std::get<SettingsError>(result).line, 0);
    EXPECT_EQ(std::get<SettingsError>(result).message, refused);
  }
  // Through a link the file it leads to counts.
  std::filesystem::rename(conf, dir.Path() / "codes.conf");
  // The target is relative to the link's own directory. The renamed file still has perms::all from
  // the last pass of the loop, which is why it is refused; a mode added at the end of that list
  // must be a refused one too.
  std::filesystem::create_symlink("codes.conf", conf);
  const auto linked = ReadStationSettings(dir.Path());
  ASSERT_TRUE(std::holds_alternative<SettingsError>(linked));
  EXPECT_EQ(std::get<SettingsError>(linked).message, refused);
}

}  // namespace
}  // namespace exam
